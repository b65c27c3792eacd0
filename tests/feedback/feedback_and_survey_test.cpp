// Free feedback (typed and dictated) and the satisfaction survey: what they send and when.
#include "app/app_delegate.h"
#include "feedback/screens/satisfaction/user_satisfaction_view.h"
#include "feedback/screens/user_feedback_view.h"
#include "kit/services/dictation.h"
#include "kit/ui/base/touch.h"
#include "tests/feedback/report_world.h"

namespace {

using namespace report_testing;

// Hands a recording dictation kit to the app environment, so tests can start, speak into and end
// dictation sessions by hand.
class FeedbackTest : public ReportWorld {
protected:
    // standIns is built from environment(), which reads dictation. Members initialize in
    // declaration order, so dictation must stay declared above standIns or the environment gets a
    // null kit.
    FeedbackTest() : standIns(environment()) {}
    // Only dictation is set; every other member of the environment keeps its default.
    AppDelegate::Environment environment() {
        AppDelegate::Environment e;
        e.dictation = dictation;
        return e;
    }
    std::shared_ptr<kit::RecordingDictationKit> dictation = std::make_shared<kit::RecordingDictationKit>();
    // Kept for the fixture's whole life.
    AppDelegate::StandIns standIns;
};

// Whitespace-only text keeps submit disabled, and a forced click still alerts instead of sending.
// The text goes out trimmed with a trailing newline, followed by the phone when one is given. A
// ten-digit phone is marked red and nothing is sent.
TEST_F(FeedbackTest, FeedbackIsSentTrimmedWithAnOptionalPhone) {
    auto screen = show(UserFeedbackView::init());
    EXPECT_FALSE(submitEnabled(*screen));
    // " \n " trims to nothing, so the button stays disabled.
    typeInto(*screen->contentTextView(), " \n ");
    EXPECT_FALSE(submitEnabled(*screen));
    // Calls the handler directly, past the disabled button, to show the screen checks the text
    // itself and alerts.
    screen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("feedbackIsNull")});
    closeAlerts();

    typeInto(*screen->contentTextView(), "  abc \n");
    EXPECT_TRUE(submitEnabled(*screen));
    // The letter is dropped, leaving ten digits. The next submit rejects that length before any
    // request goes out.
    typeInto(*screen->phoneNumberTextField(), "1540013800a");
    EXPECT_EQ(screen->phoneNumberTextField()->text(), "1540013800");
    // Two answers are queued. The ten-digit attempt sends nothing, so the 500 goes to the send
    // without a phone and the 200 to the send with one.
    server.script(kSearchPath, std::vector<Answer>{code(500), code(200)});
    screen->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(mark(*screen->phoneNumberTextField()), "red");
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u) << "a ten-digit phone";

    // An empty phone is allowed, so this send goes out and takes the queued 500.
    typeInto(*screen->phoneNumberTextField(), "");
    screen->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(screen->contentTextView()->text(), "abc") << "the text view shows what was sent";
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("failToSubmitFeedback")});
    closeAlerts();
    typeInto(*screen->phoneNumberTextField(), "15400138000");
    screen->rightButtonItemClicked(nullptr);
    answered(0);
    // Each fe is the trimmed text "abc" plus a newline, then the phone: empty on the failed send,
    // "15400138000" on the second.
    EXPECT_EQ(sent("fe"), (std::vector<std::string>{"abc\n", "abc\n15400138000"}));
    EXPECT_EQ(sent("md"), (std::vector<std::string>{"<none>", "<none>"}));
    EXPECT_EQ(confirmation(), text("successToSubmitFeedback"));
    // A successful send pops the screen back to the root.
    EXPECT_EQ(top(), root.get());
}

// Dictated pieces are appended after any typed text. For example, "路口" + "红绿灯" + "坏了" gives
// "路口红绿灯坏了". Text brought in by dictation enables sending like typed text does.
TEST_F(FeedbackTest, DictationAppendsItsPiecesAndEnablesSending) {
    auto screen = show(UserFeedbackView::init());
    typeInto(*screen->contentTextView(), "路口");
    // Starting dictation records exactly one session and ends editing of the text view.
    ASSERT_TRUE(ui().tap(*screen->microphoneButton()));
    ASSERT_EQ(dictation->sessions.size(), 1u);
    auto& session = *dictation->sessions[0];
    EXPECT_TRUE(session.running);
    EXPECT_FALSE(screen->contentTextView()->isEditing());
    EXPECT_TRUE(session.speak("红绿灯", false));
    EXPECT_TRUE(session.speak("坏了"));
    EXPECT_TRUE(session.end(0));
    EXPECT_EQ(screen->contentTextView()->text(), "路口红绿灯坏了");
    EXPECT_TRUE(submitEnabled(*screen));

    // Dictation alone, ended by an error, still enables sending when it brought text.
    typeInto(*screen->contentTextView(), " ");
    EXPECT_FALSE(submitEnabled(*screen));
    // Starts listening again directly and keeps driving the first recorded session.
    screen->p_startListenning();
    session.speak("好用");
    // A nonzero end code still keeps the dictated piece: " 好用" trims to non-empty text, so sending
    // is enabled.
    session.end(20001);
    EXPECT_TRUE(submitEnabled(*screen));
    // "MHE" appears twice, once across each of the two dictation rounds, and the log begins with
    // "MH".
    auto log = codes();
    EXPECT_EQ(std::count(log.begin(), log.end(), "MHE"), 2);
    EXPECT_EQ(log.front(), "MH");
}

class SurveyTest : public ReportWorld {
protected:
    // Lays out the table before returning, so rowView() and the rating frames exist when star()
    // converts points.
    std::shared_ptr<UserSatisfactionView> open() {
        auto screen = show(UserSatisfactionView::init());
        screen->baseTableView->layoutIfNeeded();
        return screen;
    }
    // A window point on a row's stars at x (in the stars).
    kit::Point star(UserSatisfactionView& screen, int row, float x) {
        auto rating = screen.rowView(row)->ratingView();
        return rating->convertPointTo({x, rating->frame().size.height / 2}, nullptr);
    }
    // A failed ASSERT here only returns from this helper; the calling test keeps running.
    void touch(UserSatisfactionView& screen, int row, float x) {
        ASSERT_TRUE(ui().tap(star(screen, row, x)));
        ui().settle(1);
    }
};

// With 30-point star pictures, star n covers x from 30(n-1) up to 30n, clamped to 1..5. So 29
// gives 1, 30 gives 2, 95 gives 4 and 149 gives 5, while -5 clamps to 1 and 400 to 5.
TEST_F(SurveyTest, TouchesRateFromOneToFiveStars) {
    auto screen = open();
    auto& stars = *screen->rowView(0)->ratingView();
    ASSERT_EQ(stars.imageWidth(), 30);
    struct Case {
        float x;
        unsigned rating;
    };
    for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{29, 1}, Case{30, 2}, Case{95, 4}, Case{149, 5}, Case{400, 5}})
        EXPECT_EQ(stars.ratingAt(c.x), c.rating) << c.x;
    // x = 75 falls in the third star: 75 / 30 = 2.5, floored to 2, plus one. The row's item and
    // its grade label follow the control.
    touch(*screen, 0, 75);
    EXPECT_EQ(stars.rating(), 3u);
    EXPECT_EQ(screen->items()[0].rating, 3u);
    EXPECT_EQ(screen->rowView(0)->descriptionLabel()->text, "一般");

    // A drag follows the finger and logs the item once, when it lifts (slower than a swipe back).
    takeCodes();
    // Drags row 1 from x = 10 to x = 140 in 12 steps. The finger ends in the fifth star (140 / 30
    // floors to 4, plus one).
    ui().drag(star(*screen, 1, 10), star(*screen, 1, 140), 12, 1.2);
    ui().settle(1);
    EXPECT_EQ(screen->items()[1].rating, 5u);
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"MUB"});

    // A cancelled touch is neither a move nor a lift: over the fifth star it changes no rating,
    // grade or item and logs nothing. A control without star pictures takes no touch.
    takeCodes();
    kit::Touch cancelled;
    cancelled.phase = kit::TouchPhase::Cancelled;
    cancelled.view = &stars;
    // x = 140 would be the fifth star if this were taken as a move or lift; rating 3 must survive.
    cancelled.windowLocation = cancelled.previousWindowLocation = star(*screen, 0, 140);
    stars.touchesCancelled({cancelled});
    ui().settle(1);
    EXPECT_EQ(stars.rating(), 3u);
    EXPECT_EQ(screen->items()[0].rating, 3u);
    EXPECT_EQ(screen->rowView(0)->descriptionLabel()->text, "一般");
    EXPECT_TRUE(takeCodes().empty());
    // A control whose deselected pictures are null: it gets no rating from a tap, and ratingAt()
    // gives no star.
    RatingView bare({0, 0, 0, 0}, 5, {});
    bare.setImagesDeselected(nullptr, nullptr);
    kit::Touch finger;
    finger.windowLocation = {10, 0};
    bare.touchesBegan({finger});
    bare.touchesEnded({finger});
    EXPECT_EQ(bare.rating(), 0u);
    EXPECT_EQ(bare.ratingAt(10), std::nullopt);
}

// Submit needs all seven rows rated. The ratings join with "-" in row order. The xs trace as
// 140→5, 100→4, 100→4, 70→3, 140→5, 130→5, 100→4.
TEST_F(SurveyTest, AllSevenRatingsAreSentInItemOrder) {
    auto screen = open();
    const float xs[] = {140, 100, 100, 70, 140, 130, 100};
    for (int row = 0; row < 6; ++row) touch(*screen, row, xs[row]);
    EXPECT_FALSE(submitEnabled(*screen)) << "six of seven";
    touch(*screen, 6, xs[6]);
    EXPECT_TRUE(submitEnabled(*screen));
    EXPECT_EQ(screen->surveyString(), "5-4-4-3-5-5-4");
    // The first send gets 500 and shows netError while keeping the ratings. The retry gets 200,
    // thanks the user and pops to root.
    server.script(kSearchPath, std::vector<Answer>{Answer::status(500), code(200)});
    screen->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("netError")});
    closeAlerts();
    EXPECT_EQ(screen->surveyString(), "5-4-4-3-5-5-4") << "the ratings stay";
    screen->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(confirmation(), UserSatisfactionView::kThanks);
    ui().settle(1);
    // Both sends carry the same sat string and no fe.
    EXPECT_EQ(sent("sat"), std::vector<std::string>(2, "5-4-4-3-5-5-4"));
    EXPECT_EQ(sent("fe"), std::vector<std::string>(2, "<none>"));
    EXPECT_EQ(top(), root.get());
    auto log = codes();
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), (std::vector<std::string>{"MU", "MUA", "MUB"}));
    EXPECT_EQ(log.back(), "MUJ");
}

// Back leaves at once when nothing is rated. After one rating it asks first: cancel stays on the
// survey, ok leaves. Neither sends anything.
TEST_F(SurveyTest, BackAfterARatingAsksFirst) {
    auto screen = open();
    screen->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(top(), root.get()) << "nothing rated: back at once";

    screen = open();
    touch(*screen, 3, 10);
    screen->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{UserSatisfactionView::kGiveUpMessage});
    ASSERT_TRUE(ui().tapAlertButton(text("cancel")));
    ui().settle(1);
    EXPECT_EQ(top(), screen.get());
    screen->leftButtonItemClicked();
    ui().settle(1);
    ASSERT_TRUE(ui().tapAlertButton(text("ok")));
    ui().settle(1);
    EXPECT_EQ(top(), root.get());
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
}

}  // namespace
