/*
 * Tests the UI test driver on one form screen shown in a navigation controller, checking its text
 * dump, visible texts, navigation stack, taps and typing. It also tests background and foreground
 * notifications from the shared application, system version parsing in DeviceProfile, and layouts
 * registered by name in ViewFactory. Form builds all of its views in viewDidLoad, so they exist
 * only once the driver has loaded the screen through setRoot.
 */
#include <gtest/gtest.h>

#include "kit/runloop/notification_center.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view_factory.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

class Form : public ViewController {
public:
    std::string className() const override { return "Form"; }
    void viewDidLoad() override {
        setTitle("登录");
        auto name = make<Label>(Rect(10, 10, 100, 20));
        name->text = "用户名";
        auto field = make<TextField>(Rect(120, 10, 190, 30));
        field->placeholder = "手机号";
        // A hidden label gets neither a line in the dump nor an entry in visibleTexts.
        auto hidden = make<Label>(Rect(10, 50, 100, 20));
        hidden->text = "不可见";
        hidden->hidden = true;
        // The frame is given in the content view's coordinates; the dump shows it in window
        // coordinates, so y 60 appears as 124.
        auto ok = Button::create(ButtonType::Custom, Rect(10, 60, 300, 44));
        ok->setTitle("提交");
        ok->setEnabled(false);
        ok->setAlpha(0.5f);
        // The order in which subviews are added is the order their lines appear in the dump.
        for (auto v : std::vector<std::shared_ptr<View>>{name, field, hidden, ok}) view()->addSubview(v);
    }
};

TEST(Driver, DumpAndVisibleTextsAreStable) {
    UiDriver ui;
    auto nav = std::make_shared<NavigationController>(std::make_shared<Form>());
    ui.setRoot(nav);
    // Frames are window coordinates. The content view starts at y 64, which is the 20-point status
    // strip plus the 44-point bar, so the label at y 10 prints as 74. The bar's title label is
    // centred: x 143 = (320 - 34) / 2, and y 31.8 = 20 + (44 - 20.4) / 2.
    EXPECT_EQ(ui.dump(),
              "Window (0,0,320,480)\n"
              "  View (0,0,320,480)\n"
              "    View (0,0,320,480)\n"
              "      View (0,64,320,416)\n"
              "        Label (10,74,100,20) \"用户名\"\n"
              "        TextField (120,74,190,30) \"\" placeholder=\"手机号\"\n"
              "        Button (10,124,300,44) alpha=0.5 \"提交\" disabled\n"
              "    NavigationBar (0,20,320,44) title=\"登录\"\n"
              "      Label (143,31.8,34,20.4) \"登录\"\n");
    // The expected order follows position on screen, with the bar title at y 31.8 before content
    // at 74 and 124. It is not the order of the dump. The placeholder and the hidden label are not
    // listed.
    EXPECT_EQ(ui.visibleTexts(), (std::vector<std::string>{"登录", "用户名", "提交"}));
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"Form"});
    EXPECT_EQ(ui.topScreen()->className(), "Form");
    // The disabled button takes the tap and does nothing; the field becomes the first responder.
    EXPECT_TRUE(ui.tapText("提交"));
    // Typing fails because nothing is the first responder yet; the tap on the disabled button did
    // not make it one.
    EXPECT_FALSE(ui.type("x"));
    EXPECT_TRUE(ui.tap(*ui.find<TextField>()));
    EXPECT_TRUE(ui.type("138"));
    // The typed text is listed where the field sits, between the label at x 10 and the button
    // below.
    EXPECT_EQ(ui.visibleTexts(), (std::vector<std::string>{"登录", "用户名", "138", "提交"}));
}

TEST(Driver, BackgroundAndForegroundAreNotified) {
    UiDriver ui;
    std::vector<std::string> seen;
    auto a = NotificationCenter::defaultCenter().addObserver(Application::kDidEnterBackgroundNotification,
                                                             [&](const Notification& n) { seen.push_back(n.name); });
    auto b = NotificationCenter::defaultCenter().addObserver(Application::kWillEnterForegroundNotification,
                                                             [&](const Notification& n) { seen.push_back(n.name); });
    Application::shared().enterBackground();
    // The second call posts nothing, so the observers record only one background name.
    Application::shared().enterBackground();  // already there
    EXPECT_EQ(Application::shared().state(), ApplicationState::Background);
    Application::shared().enterForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{Application::kDidEnterBackgroundNotification,
                                              Application::kWillEnterForegroundNotification}));
    // The test ends with the shared application back in Active.
    EXPECT_EQ(Application::shared().state(), ApplicationState::Active);
    DeviceProfile p;
    p.systemVersion = "6.1.3";
    // Only the major and minor parts count, so "6.1.3" reads as 6.1.
    EXPECT_DOUBLE_EQ(p.systemVersionNumber(), 6.1);
    p.systemVersion = "bad";
    // A version that cannot be parsed reads as 0.
    EXPECT_DOUBLE_EQ(p.systemVersionNumber(), 0);
}

}  // namespace

namespace {

TEST(Driver, LayoutsBuiltInCodeLoadByName) {
    UiDriver ui;
    // The builder's void* argument is unused here. The views come back in the returned order, so
    // loadFirst<Label> has to skip the plain View to find the label.
    ViewFactory::registerLayout("PoiCell", [](void*) {
        return std::vector<std::shared_ptr<View>>{make<View>(), make<Label>(Rect(0, 0, 10, 10))};
    });
    EXPECT_TRUE(ViewFactory::hasLayout("PoiCell"));
    auto label = ViewFactory::loadFirst<Label>("PoiCell");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), Rect(0, 0, 10, 10));
    EXPECT_EQ(ViewFactory::loadFirst<TextField>("PoiCell"), nullptr);  // no object of that class
    EXPECT_TRUE(ViewFactory::load("Missing").empty());
}

}  // namespace
