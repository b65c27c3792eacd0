// Sending a review: leaving with and without changes, drafts, the create and update answers,
// the session alerts, the login-or-register prompt and logging in through it.
#include "account/screens/level_image_view.h"
#include "account/screens/login_register_view.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func.h"
#include "kit/ui/controls/text_view.h"
#include "tests/account/review_world.h"

namespace {

using namespace account_testing;

class ReviewPublishTest : public ReviewWorld {
protected:
    // Types a sendable text and sends it.
    void send(PublishRuzaRaduView& screen, const std::string& content = words(30)) {
        // The right bar button is the send action, and answered() comes straight after it, as it
        // does after every step in these tests that reaches the server.
        typeReview(screen, content);
        screen.rightButtonItemClicked(nullptr);
        answered();
    }
    // Reads one parameter of the newest request the review server got on its review path. It gives
    // nullopt when no request arrived, so a test can tell "nothing sent" apart from "sent without
    // that parameter".
    std::optional<std::string> lastParameter(const std::string& name) const {
        auto all = server.received(testing_support::ReviewServer::kPath);
        if (all.empty()) return std::nullopt;
        return all.back().parameter(name);
    }
};

// Two exits that must raise no alert. The first leaves an untouched form. The second taps only the
// fifth star before leaving, so a star choice alone does not count as a change worth confirming.
TEST_F(ReviewPublishTest, LeavingWithoutChangesAsksNothing) {
    auto screen = write(1);
    screen->leftButtonItemClicked();
    ui.settle(1);
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(stack().back(), "Creator");

    screen = write(1);
    ui.tap(*screen->levelImageView->levelButtonArray[4]);
    screen->leftButtonItemClicked();
    ui.settle(1);
    EXPECT_TRUE(alertMessages().empty()) << "stars alone make no entity";
    EXPECT_EQ(stack().back(), "Creator");
}

// A text plus four stars is given up and later reopened, both logged out and logged in, to show
// the draft is kept per place and per login state.
TEST_F(ReviewPublishTest, AReviewGivenUpIsKeptAsADraftForThePlaceAndLogin) {
    auto screen = write(1);
    typeReview(*screen, words(30));
    ui.tap(*screen->levelImageView->levelButtonArray[3]);
    takeCodes();
    screen->leftButtonItemClicked();
    ui.settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("giveUpCreateRuzaRadu")});
    ui.tapAlertButton(0);
    ui.settle(1);
    EXPECT_EQ(stack().back(), "PublishRuzaRaduView");
    screen->leftButtonItemClicked();
    ui.settle(1);
    ui.tapAlertButton(1);
    ui.settle(1);
    EXPECT_EQ(stack().back(), "Creator");
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SGO", "SGN", "SGR"}));

    auto again = write(1);
    // Reopening the same place hands back the very record object that was given up, not a copy.
    // levelButtonArray[3] is the fourth button, so four stars show.
    EXPECT_EQ(again->ruzaRadu, screen->ruzaRadu) << "the stored draft itself";
    EXPECT_EQ(again->contentTextView->text(), words(30));
    EXPECT_EQ(again->levelImageView->selectedCount(), 4);
    again->leftButtonItemClicked();
    ui.settle(1);
    // The reopened draft counts as the starting state, so leaving it untouched asks nothing.
    EXPECT_TRUE(alertMessages().empty()) << "unchanged since it was opened";

    logIn();
    auto other = write(1);
    EXPECT_TRUE(other->contentTextView->text().empty()) << "a draft written without login stays there";
    EXPECT_EQ(write(1, nullptr, "P2")->ruzaRadu->starLevel, 6);
}

// Runs once with a nickname and once with an empty one, each at its own place ("P-小王", "P-"), so
// the second pass is a fresh create and not an update of the first.
TEST_F(ReviewPublishTest, ALoggedInReviewIsCreatedUnderTheUser) {
    for (const char* nick : {"小王", ""}) {
        SCOPED_TRACE(nick);
        logIn(nick);
        auto screen = write(6, nullptr, std::string("P-") + nick);
        takeCodes();
        send(*screen);
        // A logged-in create carries the session id and op "c".
        EXPECT_EQ(lastParameter("sessionid"), "S-test");
        EXPECT_EQ(lastParameter("op"), "c");
        EXPECT_EQ(lastParameter("c"), "1");
        ASSERT_FALSE(creator->stamped.empty());
        auto saved = creator->stamped.back();
        // An empty nickname makes the author the "kovraRegisterUser" text.
        EXPECT_EQ(saved->author, *nick ? nick : text("kovraRegisterUser"));
        EXPECT_EQ(saved->userId, 42);
        EXPECT_EQ(saved->clientId, "device-1");
        ASSERT_TRUE(saved->uid);
        // The stamped record gets its uid, content and date from what the server stored, not from
        // the form.
        EXPECT_EQ(reviews.review(*saved->uid)->content, words(30));
        EXPECT_EQ(saved->date, reviews.review(*saved->uid)->date);
        EXPECT_EQ(stack().back(), "Creator");
        auto codes = takeCodes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), "SGM"), codes.end());
    }
}

// The user already has a review at P1 on the server, so a new one there leads to the rewrite alert
// instead of a second create.
TEST_F(ReviewPublishTest, ASecondReviewTurnsIntoTheUpdateOfTheFirst) {
    logIn();
    std::string earlier = reviews.addReview({.poiUid = "P1", .content = "old", .date = "2014-01-01 00:00:00",
                                             .userId = 42, .zanNum = 4});
    auto screen = write(1);
    send(*screen);
    // Before the user answers, the form's record already holds the earlier review's uid and like
    // count (4).
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("rewriteOldRuzaRadu")});
    EXPECT_EQ(screen->ruzaRadu->uid, earlier);
    EXPECT_EQ(screen->ruzaRadu->zanNum, 4);
    ui.tapAlertButton(0);
    ui.settle(1);
    EXPECT_EQ(stack().back(), "PublishRuzaRaduView") << "Cancel leaves the screen as it was";
    // A second round that is cancelled again. This shows the alert comes back on every send and
    // cancelling changes nothing.
    screen->rightButtonItemClicked(nullptr);
    answered();
    ui.tapAlertButton(0);
    ui.settle(1);
    takeCodes();
    // The third round confirms with button 1. The second answered() covers the update sent after
    // the confirm, and that update is keyed by the earlier id through "dataid".
    screen->rightButtonItemClicked(nullptr);
    answered();
    ui.tapAlertButton(1);
    answered();
    EXPECT_EQ(lastParameter("op"), "u");
    EXPECT_EQ(lastParameter("dataid"), earlier);
    EXPECT_EQ(reviews.review(earlier)->content, words(30));
    // Only the confirmed update is stamped. The two cancelled rounds added nothing.
    ASSERT_EQ(creator->stamped.size(), 1u);
    EXPECT_EQ(creator->stamped[0]->uid, earlier);
    auto codes = takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "SGP"), codes.end());
}

// Each refusal code the server may send back for a create is paired with the text key it should
// show. In every case listed here the screen closes.
TEST_F(ReviewPublishTest, RefusalsShowTheirTextAndSomeCloseTheScreen) {
    struct Case {
        int code;
        const char* message;
        bool closes;
    };
    const Case cases[] = {{201, "invalidatePoiCannotRuzaRadu", true},
                          {602, "ruzaRaduNoExist", true},
                          {603, "poiInvalidate", true},
                          {500, "dataGetError", true},
                          {300, "reLogIn", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        logIn();
        // Each code gets its own place ("P201", "P602", and so on), so a draft or earlier review
        // from one case cannot turn the next into an update.
        auto screen = write(6, nullptr, "P" + std::to_string(c.code));
        // refuseNext makes the next "c" request answer with this code.
        reviews.refuseNext("c", c.code);
        send(*screen);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text(c.message)});
        ui.tapAlertButton(0);
        ui.settle(1);
        EXPECT_EQ(stack().back() == "Creator", c.closes);
        EXPECT_TRUE(creator->stamped.empty());
        if (c.code == 300) {
            // Code 300 also ends the session.
            EXPECT_FALSE(user().isLoggedIn()) << "the session ended";
        }
        // Pops back down to "Creator" so every case starts from the same stack.
        while (stack().back() != "Creator") {
            nav->popViewController(false);
            ui.settle(1);
        }
    }
    // The text of a screen closed by a failure is kept.
    logIn();
    // The P500 case closed the form with its text typed, and reopening that place shows the text
    // again.
    EXPECT_EQ(write(6, nullptr, "P500")->contentTextView->text(), words(30));
}

TEST_F(ReviewPublishTest, ATooShortTextIsRefusedBeforeAnythingIsSent) {
    auto screen = write(6);
    // Twenty-nine words plus three trailing spaces. Other tests send words(30) without complaint,
    // so the padding must not lift this text over the limit.
    typeReview(*screen, words(29) + "   ");
    screen->rightButtonItemClicked(nullptr);
    ui.settle(1);
    // The refusal is a fixed literal, not a text key, and it appears with no request made.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"30字以上的高见才能发表哦！"});
    EXPECT_TRUE(serverOps().empty());
}

// A user centre is pushed before the form, and a send without login then leaves the stack with the
// two screens shown. No prompt is pushed, nothing is sent and the text stays as a draft.
TEST_F(ReviewPublishTest, WithoutLoginTheUserCentreOnTheStackIsLeftAndNothingSent) {
    nav->pushViewController(UserCenterView::create(), false);
    ui.settle(1);
    auto screen = write(6);
    send(*screen);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MoreView", "Creator"}));
    EXPECT_TRUE(serverOps().empty());
    EXPECT_EQ(write(6)->contentTextView->text(), words(30)) << "kept as a draft";
}

// Without login the send first opens the login-or-register prompt and holds the request back.
// Leaving that prompt with its back button sends the review anonymously.
TEST_F(ReviewPublishTest, BackFromThePromptWithoutLoginPublishesAnonymously) {
    auto screen = write(6);
    send(*screen);
    EXPECT_EQ(stack().back(), "LoginRegisterView");
    EXPECT_TRUE(serverOps().empty());
    top<LoginRegisterView>()->leftButtonItemClicked();
    ui.settle(1);
    answered();
    EXPECT_EQ(serverOps(), std::vector<std::string>{"c"});
    // An anonymous create has no session id and names the device through "clientuid".
    EXPECT_FALSE(lastParameter("sessionid"));
    EXPECT_EQ(lastParameter("clientuid"), "device-1");
    ASSERT_EQ(creator->stamped.size(), 1u);
    // Author "kovraUser", userId -1 and type 2 match the "this device's anonymous one" case in
    // review_records_test.
    EXPECT_EQ(creator->stamped[0]->author, text("kovraUser"));
    EXPECT_EQ(creator->stamped[0]->userId, -1);
    EXPECT_EQ(creator->stamped[0]->getRuzaRaduType(), 2);

    // A second anonymous review of the place from this device turns into an update.
    auto second = write(6);
    send(*second);
    EXPECT_EQ(stack().back(), "LoginRegisterView");
    top<LoginRegisterView>()->leftButtonItemClicked();
    ui.settle(1);
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("rewriteOldRuzaRadu")});
}

TEST_F(ReviewPublishTest, AFailedSendIsNotRepeatedOnTheNextAppearance) {
    auto screen = write(6);
    send(*screen);
    // The next "c" request answers with code -1, and the form shows the "netError" text.
    reviews.refuseNext("c", -1, 3);
    top<LoginRegisterView>()->leftButtonItemClicked();
    ui.settle(1);
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("netError")});
    ui.tapAlertButton(0);
    ui.settle(1);
    // Counted after the failure, so the retries made for the one send are already included.
    const size_t attempts = serverOps().size();  // one send and the transport's retries
    // Pushing and popping a plain screen makes the form appear again. The count must not grow from
    // that.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    ui.settle(1);
    nav->popViewController(false);
    ui.settle(1);
    EXPECT_EQ(serverOps().size(), attempts) << "not sent again";
}

TEST_F(ReviewPublishTest, LoggingInThroughThePromptReturnsToTheFormAndSends) {
    // The server stores the password as its SHA-1, and the nickname and id (77) are what the
    // stamped review must carry after login.
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明", 77);
    auto screen = write(6);
    send(*screen);
    auto prompt = top<LoginRegisterView>();
    ASSERT_TRUE(prompt);
    takeCodes();
    ui.tap(*prompt->loginButton);
    ui.settle(1);
    auto login = top<UserLoginViewController>();
    ASSERT_TRUE(login);
    typeInto(*login->phoneNumTextField(), kPhone);
    typeInto(*login->passwordTextField(), kPassword);
    login->loginBtnClicked();
    // Two replies are waited for: the login, then the review sent once the form is back on top.
    answered();
    answered();
    EXPECT_EQ(stack().back(), "Creator");
    ASSERT_EQ(creator->stamped.size(), 1u);
    EXPECT_EQ(creator->stamped[0]->author, "阿明");
    EXPECT_EQ(creator->stamped[0]->userId, 77);
    EXPECT_TRUE(lastParameter("sessionid"));
    auto codes = takeCodes();
    EXPECT_EQ(codes.front(), "SHA");
}

TEST_F(ReviewPublishTest, RegisteringThroughThePromptReturnsWithoutAnimationBeforeTheNickname) {
    auto prompt = show(std::make_shared<LoginRegisterView>());
    ui.tap(*prompt->registerButton);
    ui.settle(1);
    EXPECT_EQ(stack().back(), "RegisterView");
    // loginViewAction with no value returns to "Creator" at once. The check runs without settle(),
    // which proves no animation was used.
    prompt->loginViewAction(std::nullopt);
    EXPECT_EQ(stack().back(), "Creator") << "at once, not animated";
    show(std::make_shared<LoginRegisterView>());
    show(std::make_shared<BaseViewController>());
    top<BaseViewController>();
    // nickViewAction is called on the prompt that sits second from the top. It removes only the
    // screen above it, again without settling.
    std::static_pointer_cast<LoginRegisterView>(nav->viewControllers()[nav->viewControllers().size() - 2])
        ->nickViewAction();
    EXPECT_EQ(stack().back(), "LoginRegisterView") << "the top screen goes, not animated";
}

TEST_F(ReviewPublishTest, PromptButtonsGrowWithTheScreen) {
    auto prompt = show(std::make_shared<LoginRegisterView>());
    // At the default screen width, the register button is 150 wide with a 4 pt gap before the
    // login button.
    EXPECT_FLOAT_EQ(prompt->registerButton->frame().size.width, 150);
    EXPECT_FLOAT_EQ(prompt->loginButton->frame().origin.x - prompt->registerButton->frame().maxX(), 4);
    EXPECT_EQ(prompt->title(), text("successToRuzaRadu"));

    kit::DeviceProfile wide = kit::Application::shared().device();
    const kit::DeviceProfile before = wide;
    wide.screenSize = {375, 667};
    kit::Application::shared().setDevice(wide);
    // The device is swapped before start() so the prompt is laid out at 375 wide. The old profile
    // is put back right after the prompt is shown.
    start({{ServerUrlList::kSearchHost.key, server.host()}});
    auto wider = show(std::make_shared<LoginRegisterView>());
    kit::Application::shared().setDevice(before);
    // The button width scales with the screen: 150 × 375 / 320 = 175.78125. The 8 pt margins on
    // the outer edges stay fixed.
    const float width = 150 * 375.0f / 320;
    EXPECT_FLOAT_EQ(wider->registerButton->frame().size.width, width);
    EXPECT_FLOAT_EQ(wider->registerButton->frame().origin.x, 8);
    EXPECT_FLOAT_EQ(wider->loginButton->frame().maxX(), 375 - 8);
}

}  // namespace
