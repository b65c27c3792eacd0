// A user's whole account life on the virtual clock against the loopback user server: from the
// More screen to the login screen, registration with a code and its countdown, the user centre
// and a Chinese nickname, password and phone changes, logout, a login with the new number and
// password, and a session the server forgot. After each step: the settings, the server's
// records and the action codes. Pictures: screenshots/login_marked.png, register_countdown.png,
// user_center.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "account/screens/change_phone_num_view.h"
#include "account/screens/modify_password_view.h"
#include "account/screens/ni_cheng_view.h"
#include "account/screens/register_view.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/label.h"
#include "tests/account/account_world.h"

namespace {

using namespace account_testing;

std::string shot(const std::string& name) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    return testing_support::screenshotDir() + "/" + name;
}

bool near(kit::Color a, kit::Color b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f && a.a > 0.9f;
}

class AccountJourney : public AccountWorld {
protected:
    void SetUp() override {
        AccountWorld::SetUp();
        // Pictures are drawn with the real fonts, so texts are laid out with them too.
        kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    }
    bool recorded(const std::vector<std::string>& seen, std::initializer_list<const char*> wanted) {
        bool all = true;
        for (const char* code : wanted) {
            const bool found = std::find(seen.begin(), seen.end(), code) != seen.end();
            EXPECT_TRUE(found) << code;
            all = all && found;
        }
        return all;
    }
    // Waits for a success alert to go and for the screens to move.
    void afterSuccess() { ui.settle(2); }
};

TEST_F(AccountJourney, FromRegistrationToAForgottenSession) {
    const std::string phone = "15412345678", newPhone = "15407654321";
    const std::string password = "kovra_01", newPassword = "kovra_02";
    const kit::Color red = kit::Color::rgb(0xFF5454);
    users.setCodeDescription("10分钟内有效");

    // The More screen offers the login; an unregistered number is marked on its field.
    EXPECT_EQ(more->rows(0).at(0), text("logIn"));
    ui.tapText(more->rows(0).at(0));
    ui.settle(1);
    auto login = top<UserLoginViewController>();
    ASSERT_TRUE(login);
    typeInto(*login->phoneNumTextField(), phone);
    typeInto(*login->passwordTextField(), password);
    ui.tap(*login->loginButton());
    answered();
    EXPECT_EQ(mark(*login->phoneNumTextField()), text("registerAtFirst"));
    ASSERT_TRUE(ui.screenshot(shot("login_marked.png")));
    const kit::Rect field = login->phoneNumTextField()->convertRectTo(login->phoneNumTextField()->bounds(), nullptr);
    EXPECT_TRUE(near(ui.pixel({field.minX() + 0.5f, field.midY() - 12}), red)) << "the field's red border";
    const auto& tip = *login->phoneNumTextField()->tipLabel();
    const kit::Rect tipRect = tip.convertRectTo(tip.bounds(), nullptr);
    EXPECT_TRUE(near(ui.pixel({tipRect.minX() + 1.5f, tipRect.maxY() - 2}), red)) << "the tip's background";
    EXPECT_EQ(users.operations(), std::vector<std::string>{"li"});
    recorded(takeCodes(), {"ML", "MLA", "MLB", "MLD"});

    // Registration: the code comes with the server's extra text, then the countdown runs.
    ui.tap(*login->registerButton());
    ui.settle(1);
    auto reg = top<RegisterView>();
    ASSERT_TRUE(reg);
    typeInto(*reg->phoneNumTextField(), phone);
    reg->getVerifyCodeBtnClick();
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("verifyCodeSentByMessage") + "，10分钟内有效"});
    ui.tapAlertButton(0);
    ui.advance(1);
    EXPECT_EQ(reg->codeLock().disableDuration(), 59);
    EXPECT_EQ(users.codesSent("bc", phone), 1);
    const std::string code = users.codeFor(phone).value_or("?");
    typeInto(*reg->verifyCodeTextField(), code);
    typeInto(*reg->passwordTextField(), password);
    typeInto(*reg->passwordConfirmTextField(), password);
    reg->passwordConfirmTextField()->resignFirstResponder();
    ASSERT_TRUE(ui.screenshot(shot("register_countdown.png")));
    reg->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToRegister")});
    afterSuccess();
    EXPECT_EQ(stack(), (std::vector<std::string>{"MoreView", "UserCenterView", "NiChengView"}));
    ASSERT_TRUE(users.accounts().count(phone));
    const auto account = users.accounts().at(phone);
    EXPECT_EQ(account.digest, *AuxiliaryFunc::sha1(password));
    EXPECT_GT(account.userId, int64_t{1} << 32);
    EXPECT_TRUE(setting("sessionId"));
    EXPECT_EQ(users.sessionOwner(*setting("sessionId")), phone);
    EXPECT_EQ(setting("userId"), std::to_string(account.userId));
    EXPECT_EQ(setting("phoneNumber"), phone);
    EXPECT_FALSE(setting("nick"));
    EXPECT_EQ(more->rows(0).at(0), text("userCenterTitle"));
    recorded(takeCodes(), {"MLE", "MM", "MMA", "MME", "MMB", "MMC", "MMD", "MMF", "MN", "MP"});

    // A Chinese nickname, sent and stored trimmed.
    auto nick = top<NiChengView>();
    typeInto(nick->input(), " 小熊猫 ");
    nick->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToSetNick")});
    afterSuccess();
    auto centre = top<UserCenterView>();
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->nickLabelImgView()->titleLabel()->text, "昵称：小熊猫");
    EXPECT_EQ(setting("nick"), "小熊猫");
    EXPECT_EQ(users.accounts().at(phone).nick, "小熊猫");
    ASSERT_TRUE(ui.screenshot(shot("user_center.png")));
    recorded(takeCodes(), {"MPA", "MPB", "MN"});

    // The password change.
    ui.tapText(text("modifyPasswordTitle"));
    ui.settle(1);
    auto pwd = top<ModifyPasswordView>();
    ASSERT_TRUE(pwd);
    typeInto(*pwd->oldPasswordTextField(), password);
    typeInto(*pwd->passwordNewTextField(), newPassword);
    typeInto(*pwd->confirmPasswordNewTextField(), newPassword);
    pwd->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToModifyPwd")});
    afterSuccess();
    EXPECT_EQ(top<UserCenterView>(), centre);
    EXPECT_EQ(users.accounts().at(phone).digest, *AuxiliaryFunc::sha1(newPassword));
    recorded(takeCodes(), {"MNE", "MR", "MRD", "MRE"});

    // The phone change: the login screen will offer the new number.
    ui.tapText(text("changePhoneNum"));
    ui.settle(1);
    auto change = top<ChangePhoneNumView>();
    ASSERT_TRUE(change);
    typeInto(*change->phoneNumTextField(), newPhone);
    change->getVerifyCodeBtnClick();
    answered(0);
    ui.tapAlertButton(0);
    typeInto(*change->passwordTextField(), newPassword);
    typeInto(*change->verifyCodeTextField(), users.codeFor(newPhone).value_or("?"));
    change->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToModifyPhoneNum")});
    afterSuccess();
    EXPECT_EQ(top<UserCenterView>(), centre);
    EXPECT_FALSE(users.accounts().count(phone));
    EXPECT_TRUE(users.accounts().count(newPhone));
    EXPECT_EQ(setting("phoneNumber"), newPhone);
    EXPECT_TRUE(setting("sessionId"));
    recorded(takeCodes(), {"MND", "MO", "MOD", "MOE", "MOG"});

    // Logout: the confirmation, then the message over the More screen.
    ui.tap(*centre->logOutButton());
    ui.settle(0.5);
    ui.tapAlertButton(1);
    answered(0.1);
    // The More screen logs its own appearance among them.
    for (int i = 0; i < 40 && std::find(codes->begin(), codes->end(), "MNH") == codes->end(); ++i) ui.advance(0.05);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("logOutSuccess")});
    EXPECT_EQ(stack(), std::vector<std::string>{"MoreView"});
    EXPECT_FALSE(setting("sessionId"));
    EXPECT_FALSE(setting("nick"));
    EXPECT_EQ(setting("userId"), "-1");
    EXPECT_EQ(setting("timeout"), "-1");
    EXPECT_EQ(more->rows(0).at(0), text("logIn"));
    recorded(takeCodes(), {"MNF", "MNH"});
    ui.settle(1);

    // A login with the new number (offered by the screen) and the new password.
    ui.tapText(more->rows(0).at(0));
    ui.settle(1);
    login = top<UserLoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->phoneNumTextField()->text(), newPhone);
    typeInto(*login->passwordTextField(), newPassword);
    ui.tap(*login->loginButton());
    answered();
    centre = top<UserCenterView>();
    ASSERT_TRUE(centre);
    EXPECT_EQ(setting("nick"), "小熊猫");
    EXPECT_EQ(users.sessionOwner(setting("sessionId").value_or("")), newPhone);
    recorded(takeCodes(), {"ML", "MLD", "MLF", "MN"});

    // The server forgets the session: the nickname change answers 300 and a login screen
    // takes the user centre's place.
    users.forgetSessions();
    ui.tap(*centre->nickLabelImgView());
    ui.settle(1);
    nick = top<NiChengView>();
    ASSERT_TRUE(nick);
    typeInto(nick->input(), "大熊猫");
    nick->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("reLogIn")});
    EXPECT_FALSE(setting("sessionId"));
    ui.tapAlertButton(0);
    ui.settle(1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MoreView", "UserLoginViewController"}));
    EXPECT_EQ(more->rows(0).at(0), text("logIn"));
    EXPECT_EQ(users.accounts().at(newPhone).nick, "小熊猫");
    recorded(takeCodes(), {"MNC", "MP", "MPA", "MNH", "ML"});
    const auto ops = users.operations();
    EXPECT_EQ(ops, (std::vector<std::string>{"li", "bc", "cr", "un", "up", "bc", "ut", "lo", "li", "un"}));
}

}  // namespace
