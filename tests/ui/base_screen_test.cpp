// The base screen: back button and swipe, right-button builders, transitions, default rows, SMS.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_bar_button.h"
#include "ui/base/custom_navigation_controller.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

// The action codes the context records, in order, in place of its log.
struct RecordingServices {
    std::vector<std::string> records;
};

class TitledScreen : public BaseViewController {
public:
    void rightButtonItemClicked(kit::Control* sender) override { taps.push_back(sender ? sender->tag : -1); }
    std::vector<int> taps;
};

class BaseScreenTest : public ::testing::Test {
protected:
    explicit BaseScreenTest(const char* version = "7.0") : ui(profile(version)) {
        context = &env.make();
        context->callbacks().addRecord = [s = services](const std::string& code) { s->records.push_back(code); };
    }
    static kit::DeviceProfile profile(const char* version) {
        kit::DeviceProfile p;
        p.systemVersion = version;
        return p;
    }
    // A navigation stack of a root and one pushed screen, settled.
    std::shared_ptr<CustomNavigationController> stackWith(std::shared_ptr<BaseViewController> top) {
        auto nav = std::make_shared<CustomNavigationController>(std::make_shared<BaseViewController>());
        ui.setRoot(nav);
        if (top) nav->pushViewController(top, false);
        ui.settle();
        return nav;
    }
    std::string text(const char* key) {
        return context->languageConfig()->getConfigStringValueFromKey(key).value_or("?");
    }

    UiDriver ui;
    LightContext env;
    KovraMapInit* context = nullptr;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
};

TEST_F(BaseScreenTest, TitledRightButtonsTakeTheirSizeFromTheTitle) {
    struct Case {
        std::string title;
        float width, height;
        std::string shown;
    } cases[] = {
        {"提交订单", 77, 45, "提交订单"},
        {"abc", 77, 45, "abc"},
        {"确定", 55, 45, "确定"},
        {"", 55, 45, ""},
        {text("map"), 36, 36, " "},
    };
    for (const Case& c : cases) {
        auto button = CustomNavigationBarButton::rightBarButtonWithTitle(c.title);
        ASSERT_TRUE(button) << c.title;
        EXPECT_EQ(button->frame().size, (kit::Size{c.width, c.height})) << c.title;
        EXPECT_EQ(button->currentTitle(), c.shown) << c.title;
        EXPECT_TRUE(button->titleFont().bold);
        EXPECT_EQ(button->titleFont().size, 14);
    }
    EXPECT_FALSE(CustomNavigationBarButton::rightBarButtonWithTitle(std::nullopt));
}

// A label's text is whole when it needs no more than the label's width.
bool whole(const kit::Label& label) {
    return label.sizeThatFits({1e6f, 1e6f}).width <= label.frame().size.width + 0.01f;
}

TEST_F(BaseScreenTest, ALongTitleIsSetSmallerInsteadOfCut) {
    struct Case {
        std::string title;
        float size;  // 0: smaller than 14
    } cases[] = {{"禾程客服电话", 0}, {"提交订单", 14}, {"确定", 14}};
    for (const Case& c : cases) {
        auto button = CustomNavigationBarButton::rightBarButtonWithTitle(c.title);
        button->layoutIfNeeded();
        kit::Label& title = *button->titleLabel();
        EXPECT_TRUE(whole(title)) << c.title << " shown " << title.frame().size.width << " of "
                                  << title.sizeThatFits({1e6f, 1e6f}).width;
        EXPECT_LE(title.frame().maxX(), button->frame().size.width) << c.title;
        if (c.size) EXPECT_EQ(button->titleFont().size, c.size) << c.title;
        else EXPECT_LT(button->titleFont().size, 14) << c.title;
        EXPECT_TRUE(button->titleFont().bold);
    }
}

// Where a plate is drawn inside its button: centred at its own size, or over the whole button.
kit::Rect plateIn(const kit::Button& button) {
    const kit::Rect b = button.frame();
    const kit::ImageView* plate = button.backgroundView();
    if (!plate || !plate->image || plate->contentMode != kit::ContentMode::Center) return b;
    const kit::Size s = plate->image->size();
    return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
}

TEST_F(BaseScreenTest, TwoTitledButtonsOverlapTheirTouchAreasButNotTheirPlates) {
    auto screen = std::make_shared<TitledScreen>();
    stackWith(screen);
    screen->setRightButtonItemWithTitleArray({"分享", "保存"});
    const auto& container = screen->navigationItem().rightBarButtonItems()[1]->customView();
    ASSERT_EQ(container->subviews().size(), 2u);
    auto* first = dynamic_cast<kit::Button*>(container->subviews()[0].get());
    auto* second = dynamic_cast<kit::Button*>(container->subviews()[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->frame().intersects(second->frame())) << "the touch areas keep their 4-point overlap";
    EXPECT_LE(plateIn(*first).maxX(), plateIn(*second).minX());
    EXPECT_LE(plateIn(*first).size.height, 44) << "the plate stands inside the bar";
}

TEST_F(BaseScreenTest, RootScreenHasNoBackButtonUntilSwipeIsSwitchedOn) {
    auto root = std::make_shared<BaseViewController>();
    auto nav = std::make_shared<CustomNavigationController>(root);
    ui.setRoot(nav);
    ui.settle();
    EXPECT_TRUE(root->navigationItem().leftBarButtonItems().empty());
    EXPECT_FALSE(root->swipeRecognizer());
    EXPECT_EQ(root->view()->backgroundColor, context->skin()->bgColor());

    root->setEnableSwipeRightReturn(true);
    ASSERT_TRUE(root->swipeRecognizer());
    EXPECT_EQ(root->view()->gestureRecognizers().size(), 1u);
    ui.swipe(*root->view(), kit::SwipeDirection::Right);
    EXPECT_EQ(services->records, std::vector<std::string>{"EAE"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, SwipeFlagOffInTheInitialiserOnlyStoresIt) {
    auto screen = std::make_shared<BaseViewController>();
    screen->setEnableSwipeRightReturn(false);
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->swipeRecognizer());

    auto nav = stackWith(screen);
    ASSERT_EQ(screen->navigationItem().leftBarButtonItems().size(), 2u);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItems()[0]->width, -15);
    ui.swipe(*screen->view(), kit::SwipeDirection::Right);
    EXPECT_TRUE(services->records.empty());
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    screen->setEnableSwipeRightReturn(true);
    ui.swipe(*screen->view(), kit::SwipeDirection::Right);
    ui.settle();
    EXPECT_EQ(services->records, std::vector<std::string>{"EAE"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, BackDuringATransitionDoesNothingAndTheFlagFollowsTheTransition) {
    auto nav = stackWith(nullptr);
    auto screen = std::make_shared<BaseViewController>();
    nav->pushViewController(screen, true);
    EXPECT_TRUE(context->isNavigationControllerIsPushing);
    screen->leftButtonItemClicked();
    EXPECT_TRUE(services->records.empty());
    ui.settle();
    EXPECT_FALSE(context->isNavigationControllerIsPushing);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    EXPECT_FALSE(screen->isDisappearing());
    ASSERT_TRUE(ui.tap(*screen->navigationItem().leftBarButtonItems()[1]->customView()));
    EXPECT_TRUE(screen->isDisappearing());
    ui.settle();
    EXPECT_EQ(services->records, std::vector<std::string>{"EAE"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

class EarlySystemBaseScreenTest : public BaseScreenTest {
protected:
    EarlySystemBaseScreenTest() : BaseScreenTest("6.1") {}
};

TEST_F(EarlySystemBaseScreenTest, BackAlwaysPopsAndItemsHaveNoSpacers) {
    auto nav = stackWith(nullptr);
    auto screen = std::make_shared<TitledScreen>();
    nav->pushViewController(screen, true);
    EXPECT_FALSE(context->isNavigationControllerIsPushing);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItems().size(), 1u);
    screen->setRightButtonItemWithTitle(std::string("确定"));
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().size(), 1u);
    screen->setRightButtonItemEnabled(false);
    EXPECT_FALSE(screen->getRightButtonItemEnabled());
    ui.settle();
    screen->leftButtonItemClicked();
    ui.settle();
    EXPECT_EQ(services->records, std::vector<std::string>{"EAE"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, RightItemBuilders) {
    auto screen = std::make_shared<TitledScreen>();
    stackWith(screen);
    auto& item = screen->navigationItem();

    screen->setRightButtonItemWithTitle(std::nullopt);
    EXPECT_TRUE(item.rightBarButtonItems().empty());
    EXPECT_FALSE(screen->getRightButtonItemEnabled());
    screen->setRightButtonItemEnabled(true);
    EXPECT_TRUE(item.rightBarButtonItems().empty());

    // No right item: a disabled confirm button titled "submit"; later only the state changes.
    screen->setRightConfirmBtnEnabled(false);
    ASSERT_EQ(item.rightBarButtonItems().size(), 2u);
    EXPECT_EQ(item.rightBarButtonItems()[0]->width, -5);
    auto confirm = std::dynamic_pointer_cast<kit::Button>(item.rightBarButtonItems()[1]->customView());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->titleForState(kit::ControlStateNormal), text("submit"));
    EXPECT_FALSE(screen->getRightButtonItemEnabled());
    screen->setRightConfirmButtontnWithTitle("其他", true);
    EXPECT_EQ(item.rightBarButtonItems()[1]->customView(), confirm);
    EXPECT_TRUE(screen->getRightButtonItemEnabled());

    // Two characters: the confirm picture's width; three: 77 points.
    float pictureWidth = context->skin()->getImage("confirmImage")->size().width;
    for (auto [title, width] : {std::pair<std::string, float>{"确定", pictureWidth}, {"确定吗", 77.f}}) {
        screen->setRightConfirmButtonWithTitle(title);
        EXPECT_EQ(item.rightBarButtonItems()[1]->customView()->frame().size.width, width) << title;
    }

    // Two short titles overlap by 4 points; a tap reports the title's index.
    screen->setRightButtonItemWithTitleArray({"确定", "取消"});
    ASSERT_EQ(item.rightBarButtonItems().size(), 2u);
    const auto& container = item.rightBarButtonItems()[1]->customView();
    EXPECT_EQ(container->frame().size.width, 102);
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[1]->frame().origin.x, 51);
    ui.settle();
    ASSERT_TRUE(ui.tap(*container->subviews()[1]));
    EXPECT_EQ(screen->taps, std::vector<int>{1});

    screen->setRightButtonItemNull();
    EXPECT_TRUE(item.rightBarButtonItems().empty());
    EXPECT_FALSE(BaseViewController::getStrechableImageWithName("noSuchSkinImage"));
}

TEST_F(BaseScreenTest, TitleLabelIsInstalledOnceInBold) {
    auto screen = std::make_shared<BaseViewController>();
    screen->setTitle("标题");
    auto label = screen->titleLabel();
    screen->setTitle("Other");
    EXPECT_EQ(screen->titleLabel(), label);
    EXPECT_EQ(screen->navigationItem().titleView(), label);
    EXPECT_EQ(label->text, "Other");
    EXPECT_TRUE(label->font.bold);
    EXPECT_EQ(label->font.size, 18);
    EXPECT_GT(label->frame().size.width, 0);
}

TEST_F(BaseScreenTest, DefaultRowsAreTheStringsAt45Points) {
    auto screen = std::make_shared<BaseViewController>();
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 320, 400});
    EXPECT_EQ(screen->numberOfRows(*table, 0), 0);
    screen->baseTableViewDataSource = {"一", "二"};
    table->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(screen);
    table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(screen));
    table->reloadData();
    ASSERT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(table->rectForRow({0, 1}).size.height, 45);
    auto cell = screen->cellForRow(*table, {0, 1});
    EXPECT_EQ(cell->textLabel()->text, "二");
    EXPECT_EQ(cell->textLabel()->font.size, 16);
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor, context->skin()->cellSelectedColor());
}

TEST_F(BaseScreenTest, SmsComposerAlertsOnlyOnFailureAndWhenItCannotSend) {
    auto sms = std::make_shared<kit::RecordingMessageComposer>();
    AppDelegate::Environment environment;
    environment.messageComposer = sms;
    AppDelegate::StandIns standIns(environment);
    auto screen = std::make_shared<BaseViewController>();
    stackWith(screen);

    struct Case {
        kit::MessageComposeResult result;
        size_t alerts;
    } cases[] = {{kit::MessageComposeResult::Cancelled, 0},
                 {kit::MessageComposeResult::Sent, 0},
                 {kit::MessageComposeResult::Failed, 1}};
    for (const Case& c : cases) {
        screen->showSMSPickerWithBody(std::string("body"), std::vector<std::string>{"15400010086"});
        EXPECT_TRUE(context->thirdViewIsShowing);
        ASSERT_TRUE(sms->finish(c.result));
        EXPECT_FALSE(sms->isShowing());
        EXPECT_FALSE(context->thirdViewIsShowing);
        EXPECT_EQ(ui.alerts().size(), c.alerts);
    }
    EXPECT_EQ(ui.alerts().back()->title(), text("failToSendMessage"));
    EXPECT_EQ(sms->presented.back().recipients, std::vector<std::string>{"15400010086"});
    ui.tapAlertButton(0);
    ui.settle();

    sms->canSend = false;
    screen->showSMSPickerWithBody(std::nullopt, std::nullopt);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts().back()->title(), text("hasNoMessageFun"));
    ui.tapAlertButton(0);
    ui.settle();
    sms->available = false;
    screen->showSMSPickerWithBody(std::nullopt, std::nullopt);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts().back()->title(), text("versionLow"));
    EXPECT_EQ(sms->presented.size(), 3u);
}

}  // namespace
