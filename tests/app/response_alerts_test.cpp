/*
 * Exercises the helpers that turn server response codes into texts and alerts and that handle an
 * ended login session. It also covers the helpers that keep the context's lists of alerts, action
 * sheets and full-screen views in step with the screen, and those that work on navigation stacks
 * and view frames. Most tests build a services-only context and a UI driver. Texts come from the
 * context's language configuration, so expected values are looked up by key.
 */
#include "context/auxiliary_func_alerts.h"

#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"

#include <gtest/gtest.h>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/base/view_controller.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

// A missing key gives ?, so a wrong key fails visibly instead of matching an empty text.
std::string text(KovraMapInit& c, const char* key) {
    return c.languageConfig()->getConfigStringValueFromKey(key).value_or("?");
}

TEST(ResponseTexts, EachCodeHasItsText) {
    LightContext env;
    KovraMapInit& c = env.make();
    struct Case {
        int code;
        std::optional<std::string> expected;
    } cases[] = {
        {0, text(c, "noDataReceived")},
        {201, text(c, "invalidatePoiCannotRuzaRadu")},
        {202, text(c, "failToRuzaRadu")},
        {203, text(c, "failToRuzaRadu")},
        {400, text(c, "phoneNumberExist")},
        {406, text(c, "wrongPhoneNumber")},
        {410, text(c, "infoOutDate")},
        {503, text(c, "messageSendError")},
        {602, text(c, "ruzaRaduNoExist")},
        {603, text(c, "poiInvalidate")},
        {702, "所选城市暂不提供酒店预订服务"},
        {703, "今天所选城市无可预订酒店"},
        {822, std::nullopt},
        {825, std::nullopt},
        {823, "注册失败，请确认所填信息并重新提交"},
        {831, "取消订单失败，请稍后重试"},
        {953, "地铁正在修建中"},
        {200, text(c, "dataGetError")},
        {-7, text(c, "dataGetError")},
    };
    // Codes 202 and 203 share a text, 822 and 825 give no text, and some codes give fixed texts.
    // Both 200, which is not in the list, and a negative code fall back to dataGetError.
    for (const Case& k : cases)
        EXPECT_EQ(AuxiliaryFunc::getResponseDesWithResponseCode(k.code), k.expected) << k.code;
}

TEST(ResponseTexts, SessionCodesEndTheLoginEvenWhenTheTextIsNotShown) {
    // Each code gets its own context, so the settings cleared in the first pass cannot affect the
    // second.
    for (int code : {300, 301}) {
        LightContext env;
        KovraMapInit& c = env.make();
        auto& settings = *c.softSettingConfig();
        settings.setValue(std::string("S3CR3T"), "sessionId");
        settings.setValue(std::string("nick"), "nick");
        settings.setValue(std::string("42"), "userId");
        // Written to disk so that the check below can read back what the helper cleared.
        settings.writeToFile();

        // 300 maps to reLogIn and 301 to logInAtTheSameTime.
        EXPECT_EQ(AuxiliaryFunc::getResponseDesWithResponseCode(code),
                  text(c, code == 300 ? "reLogIn" : "logInAtTheSameTime"));
        // Reading the file again shows that the helper saved its changes. The session and nick are
        // gone, and userId and timeout are set to -1.
        ConfigManage onDisk(SoftSettingConfig::settingsPath());
        EXPECT_FALSE(onDisk.getConfigStringValueFromKey("sessionId")) << code;
        EXPECT_FALSE(onDisk.getConfigStringValueFromKey("nick"));
        EXPECT_EQ(onDisk.getConfigStringValueFromKey("userId"), "-1");
        EXPECT_EQ(onDisk.getConfigStringValueFromKey("timeout"), "-1");
    }
}

TEST(ResponseAlerts, SessionTakenElsewhereOffersLoginUnlessTheUserCentreIsOpen) {
    for (bool userCentreOpen : {false, true}) {
        UiDriver ui;
        LightContext env;
        KovraMapInit& c = env.make();
        auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        ui.setRoot(nav);
        // With the user centre on top of the stack, the alert offers a single ok button instead of
        // a choice.
        if (userCentreOpen) nav->pushViewController(std::make_shared<UserCenterView>(), false);

        // The last argument, 7, becomes the alert's tag.
        auto alert = AuxiliaryFunc::popAlertViewWithResponseCode(301, {}, std::string("m"), 7);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag, 7);
        EXPECT_EQ(alert->title(), "");
        if (userCentreOpen) {
            ASSERT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), text(c, "ok"));
        } else {
            ASSERT_EQ(alert->numberOfButtons(), 2);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), text(c, "reLogInLater"));
            EXPECT_EQ(alert->buttonTitleAtIndex(1), text(c, "reLogInNow"));
        }
        EXPECT_EQ(c.alertViewArray().size(), 1u);
        // A second call with no message returns no alert and adds nothing to the list.
        EXPECT_FALSE(AuxiliaryFunc::popAlertViewWithResponseCode(301, {}, std::nullopt));
        EXPECT_EQ(c.alertViewArray().size(), 1u);
    }
}

TEST(ResponseAlerts, SessionAlertButtonsLeadToTheLoginScreen) {
    UiDriver ui;
    LightContext env;
    KovraMapInit& c = env.make();
    auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    ui.setRoot(nav);
    // Passed as the login screen's delegate. The test keeps it alive so the weak delegate can
    // still be compared.
    auto owner = std::make_shared<int>(0);
    int later = 0;
    auto sameTime = text(c, "logInAtTheSameTime");

    // Taken elsewhere, no user centre: "later" runs the caller's action, "now" opens the
    // login screen that returns to the caller.
    AuxiliaryFunc::handleSessionInvalid(sameTime, 0, owner, nullptr, nullptr, [&] { ++later; });
    EXPECT_EQ(later, 1);
    // Button 1 opens the login screen as a popup whose delegate is owner.
    AuxiliaryFunc::handleSessionInvalid(sameTime, 1, owner, nullptr, nullptr, [&] { ++later; });
    ui.settle();
    auto login = std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->shouldPopup);
    EXPECT_EQ(login->delegate.lock(), owner);

    // Session expired with the user centre open: back to just below it, then the login screen.
    nav->pushViewController(std::make_shared<UserCenterView>(), false);
    nav->pushViewController(std::make_shared<kit::ViewController>(), false);
    AuxiliaryFunc::handleSessionInvalid(text(c, "reLogIn"), 0, {}, nullptr, nullptr, nullptr);
    ui.settle();
    // Three controllers remain, with a login screen on top that is not shown as a popup.
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController()));
    EXPECT_FALSE(std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController())->shouldPopup);

    // Other messages and nothing do nothing.
    AuxiliaryFunc::handleSessionInvalid(std::string("other"), 1, owner, nullptr, nullptr, [&] { ++later; });
    // Neither the unrelated text nor a missing message pushes a screen or runs the later action.
    AuxiliaryFunc::handleSessionInvalid(std::nullopt, 1, owner, nullptr, nullptr, [&] { ++later; });
    ui.settle();
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(later, 1);
}

TEST(ResponseAlerts, DismissingTakesOnlyTheVisibleAlertsOffTheList) {
    UiDriver ui;
    LightContext env;
    KovraMapInit& c = env.make();
    auto first = AuxiliaryFunc::showOkAlertViewWithMessage("one");
    auto second = AuxiliaryFunc::showOkAlertViewWithMessage("two");
    std::string ok = "ok";
    // Created and listed by hand but never shown, so the driver sees only the first two alerts.
    auto hidden = kit::AlertView::create("", "three", {}, &ok);  // listed, never shown
    c.alertViewArray().push_back(hidden);
    ASSERT_EQ(ui.alerts().size(), 2u);

    // Dismissing takes the two visible alerts off the screen and off the list. The hidden one
    // stays listed.
    AuxiliaryFunc::dismissOtherAlertView();
    ui.settle();
    EXPECT_TRUE(ui.alerts().empty());
    ASSERT_EQ(c.alertViewArray().size(), 1u);
    EXPECT_EQ(c.alertViewArray()[0].lock(), hidden);

    // Registering the same alert twice lists it once.
    AuxiliaryFunc::showAndRegisterAlertView(hidden);
    AuxiliaryFunc::showAndRegisterAlertView(hidden);
    EXPECT_EQ(c.alertViewArray().size(), 1u);
}

TEST(ResponseAlerts, SheetsAndFullScreenViewsAreDismissedTogether) {
    UiDriver ui;
    LightContext env;
    KovraMapInit& c = env.make();
    std::string cancel = "cancel";
    auto sheet = kit::ActionSheet::create("t", {}, &cancel, nullptr, {"a", "b"});
    sheet->showInView(nullptr);
    auto overlay = std::make_shared<kit::View>(kit::Rect(0, 0, 10, 10));
    ui.window().addSubview(overlay);
    c.fullScreenViewArray().push_back(overlay);

    // Action sheets and full-screen views are dismissed by separate calls, and one settle
    // completes both.
    AuxiliaryFunc::dismissOtherActionSheet();
    AuxiliaryFunc::dismissAllFullScreenView();
    ui.settle();
    EXPECT_TRUE(ui.sheets().empty());
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(c.fullScreenViewArray().size(), 1u);  // the views unlist themselves
}

TEST(ScreenHelpers, PopToClassNeverPopsTheRoot) {
    struct Marked : kit::ViewController {};
    UiDriver ui;
    auto root = std::make_shared<Marked>();
    auto nav = std::make_shared<kit::NavigationController>(root);
    ui.setRoot(nav);
    // With only the marked root on the stack nothing is popped, and a null navigation controller
    // also gives false.
    EXPECT_FALSE(AuxiliaryFunc::popViewController<Marked>(nav.get(), false));
    EXPECT_FALSE(AuxiliaryFunc::popViewController<Marked>(nullptr, false));

    auto middle = std::make_shared<kit::ViewController>();
    nav->pushViewController(middle, false);
    nav->pushViewController(std::make_shared<Marked>(), false);
    nav->pushViewController(std::make_shared<kit::ViewController>(), false);
    EXPECT_TRUE(AuxiliaryFunc::viewControllerContainClass<Marked>());
    // Popping to Marked removes it and everything above it, leaving root and middle.
    EXPECT_TRUE(AuxiliaryFunc::popViewController<Marked>(nav.get(), false));
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), middle);

    auto replacement = std::make_shared<kit::ViewController>();
    // Called with no navigation controller, yet it replaces the top of the one set as the driver's
    // root and keeps the depth at two.
    AuxiliaryFunc::replaceCurrentControllerWithController(replacement);
    EXPECT_EQ(nav->topViewController(), replacement);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST(ScreenHelpers, ViewHelpers) {
    UiDriver ui;
    LightContext env;
    KovraMapInit& c = env.make();

    kit::View root(kit::Rect(0, 0, 100, 100));
    auto a = std::make_shared<kit::View>();
    auto b = std::make_shared<kit::View>();
    auto a1 = std::make_shared<kit::View>();
    root.addSubview(a);
    root.addSubview(b);
    a->addSubview(a1);
    // Direct children come before a's child: a, b, then a1.
    EXPECT_EQ(AuxiliaryFunc::getAllSubviews(root), (std::vector<std::shared_ptr<kit::View>>{a, b, a1}));

    // For height 44 the bottom line is a view 1 point high at y 43, as wide as the screen.
    AuxiliaryFunc::drawBottomline(b.get(), 44);
    ASSERT_EQ(b->subviews().size(), 1u);
    kit::Rect line = b->subviews()[0]->frame();
    EXPECT_FLOAT_EQ(line.origin.y, 43);
    EXPECT_FLOAT_EQ(line.size.width, c.screenWidth());
    EXPECT_FLOAT_EQ(line.size.height, 1);

    kit::TableView table(kit::Rect(0, 0, 100, 100));
    // Hiding extra cell lines sets a table footer view.
    AuxiliaryFunc::setExtraCellLineHidden(&table);
    ASSERT_TRUE(table.tableFooterView());

    std::string ok = "ok";
    kit::AlertView alert("", "abc", {}, &ok);
    alert.setFrame(kit::Rect(10, 100, 270, 140));
    // The single-line frame is the text width in system 17 plus 24 minus 3 wide and 60 high, and
    // keeps the old centre: x = 10 + 270 / 2 = 145 and y = 100 + 140 / 2 = 170.
    AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
    float expectedWidth = kit::Application::shared().textMeasurer().width("abc", kit::Font::system(17)) + 24 - 3;
    EXPECT_FLOAT_EQ(alert.frame().size.width, expectedWidth);
    EXPECT_FLOAT_EQ(alert.frame().size.height, 60);
    EXPECT_FLOAT_EQ(alert.frame().origin.x + expectedWidth / 2, 145);
    EXPECT_FLOAT_EQ(alert.frame().origin.y + 30, 170);
}

}  // namespace
