// The error report on a bus route plan: the stops and lines it offers, the order of the ticked
// boxes in the report text, the phone field and the outcome.
#include "feedback/screens/debug_view.h"
#include "kit/ui/controls/button.h"
#include "tests/feedback/report_world.h"

namespace {

using namespace report_testing;

// Builds one leg of a plan; the bus flag becomes isNotSubway 1 or 0, and a kBus leg with 0 is left
// out of the boxes, as the subway leg of transferPlan shows. When coordinates are given, the tests
// expect the up stop's box to carry the first longitude and latitude and the down stop's box the
// second, printed to six places.
std::shared_ptr<TrafficStep> leg(int type, bool bus, std::optional<std::string> up, std::optional<std::string> down,
                                 std::optional<std::string> line, std::vector<float> lon = {},
                                 std::vector<float> lat = {}) {
    auto step = std::make_shared<TrafficStep>();
    step->trafficStepType = type;
    step->isNotSubway = bus ? 1 : 0;
    step->upStop = std::move(up);
    step->downStop = std::move(down);
    step->buslineName = std::move(line);
    step->lonArray = std::move(lon);
    step->latArray = std::move(lat);
    return step;
}

// Wraps the legs, in their order, in a TrafficPlan made with 1.
std::shared_ptr<TrafficPlan> plan(std::vector<std::shared_ptr<TrafficStep>> steps) {
    auto p = std::make_shared<TrafficPlan>(1);
    p->trafficStepArray = std::move(steps);
    return p;
}

// Walk, bus 1路或2路 from 东门 to 西门, bus 3路 from 西门 (a transfer) to 北站, subway.
std::shared_ptr<TrafficPlan> transferPlan() {
    // The coordinates are exact binary fractions, so their six-place print (113.250000, 23.125000)
    // has no rounding digits.
    return plan({leg(TrafficStep::kWalking, false, std::nullopt, std::nullopt, std::nullopt),
                 leg(TrafficStep::kBus, true, "东门", "西门", "1路或2路", {113.25f, 113.5f}, {23.125f, 23.25f}),
                 leg(TrafficStep::kBus, true, "西门", "北站", "3路"),
                 leg(TrafficStep::kBus, false, "体育西", "珠江新城", "3号线")});
}

class RoutePlanReportTest : public ReportWorld {
protected:
    // The plan is set before the screen is pushed and settled.
    std::shared_ptr<DebugView> open(std::shared_ptr<TrafficPlan> p) {
        auto screen = DebugView::initWithType(1);
        screen->setTrafficPlan(std::move(p));
        return show(screen);
    }
    // Each box's normal-state title, or "" when it has none, so a box without a title still keeps
    // its place in the list.
    static std::vector<std::string> values(const std::vector<std::shared_ptr<kit::Button>>& boxes) {
        std::vector<std::string> out;
        for (const auto& box : boxes) out.push_back(box->titleForState(kit::ControlStateNormal).value_or(""));
        return out;
    }
    // Taps one box by its index in allCheckBoxes and settles with no extra seconds.
    void tick(DebugView& screen, size_t index) {
        ASSERT_TRUE(ui().tap(*screen.allCheckBoxes()[index]));
        ui().settle(0);
    }
};

// The first assertion holds the cases to a language whose "or" is 或; the third case shows that a
// comma alone keeps each 路. The fifth shows what splitting at both gives: B1 and B4 lose 路 while
// B2路 and B3路 keep it.
TEST_F(RoutePlanReportTest, LineNamesSplitAtTheLanguagesOrAndAtCommas) {
    ASSERT_EQ(text("or"), "或");
    struct Case {
        std::optional<std::string> name;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {}},
        {"1路", {"1路"}},
        {"1路,2路", {"1路", "2路"}},
        {"1路或2路", {"1", "2"}},
        {"B1路或B2路或B3路,B4路", {"B1", "B2路", "B3路", "B4"}},
        {"1或2", {"1", "2"}},
    };
    // A failure names its case, or "-" for the absent name.
    for (const auto& c : cases) EXPECT_EQ(DebugView::getBuslineArrayFromBuslineName(c.name), c.lines) << c.name.value_or("-");
}

// Box indices: 0 东门, 1 西门, 2 北站 (stops), then 3 东门没有1, 4 东门没有2, 5 西门没有1, 6 西门没有2, 7 西门没有3路, 8
// 北站没有3路 (lines).
TEST_F(RoutePlanReportTest, BusLegsGiveStopAndLineBoxesAndTheReportListsTheTickedOnesInOrder) {
    auto screen = open(transferPlan());
    // A transfer stop once among the stops, but once per leg among the lines; the subway is left out.
    EXPECT_EQ(values(screen->allCheckBoxes()),
              (std::vector<std::string>{"东门-113.250000-23.125000", "西门-113.500000-23.250000", "北站",
                                        "东门没有1", "东门没有2", "西门没有1", "西门没有2", "西门没有3路", "北站没有3路"}));
    tick(*screen, 2);
    tick(*screen, 0);
    tick(*screen, 5);
    tick(*screen, 1);
    tick(*screen, 2);  // unticked
    tick(*screen, 3);
    EXPECT_EQ(values(screen->stopCheckBoxArray()), (std::vector<std::string>{"东门-113.250000-23.125000",
                                                                            "西门-113.500000-23.250000"}));
    // The text goes verbatim into the D piece even though it holds the "-" and "_" that join the
    // other pieces.
    typeInto(*screen->contentTextView(), "a-b_c");
    typeInto(*screen->phoneNumberTextField(), "15400138000");
    screen->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(sent(), std::vector<std::string>{"T_S东门-113.250000-23.125000-西门-113.500000-23.250000_L西门没有1-东门没有1"
                                               "_Da-b_c_P15400138000"});
    EXPECT_EQ(sent("fe"), std::vector<std::string>{"<none>"});
    EXPECT_EQ(confirmation(), text("successToSubmitFeedback"));
    EXPECT_EQ(top(), root.get());
    auto log = codes();
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), (std::vector<std::string>{"TRA", "TRB", "TRD"}));
}

// With no bus leg there are no boxes, and the text view moves up to y 8. An empty text and a text
// of only a space and a newline are both refused with an alert.
TEST_F(RoutePlanReportTest, WithoutABusLegOnlyTextMakesAReport) {
    auto screen = open(plan({leg(TrafficStep::kWalking, false, std::nullopt, std::nullopt, std::nullopt)}));
    EXPECT_TRUE(screen->allCheckBoxes().empty());
    EXPECT_EQ(screen->contentTextView()->frame().origin.y, 8);
    screen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"你忘记输入意见或建议了！"});
    closeAlerts();
    typeInto(*screen->contentTextView(), " \n");
    screen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_EQ(alertMessages().size(), 1u);
    closeAlerts();

    // The phone: digits only, eleven at most, fewer than eleven refused.
    auto& phone = *screen->phoneNumberTextField();
    // The field drops non-digits as they are typed, and an insert longer than eleven digits is cut
    // to its first eleven.
    typeInto(phone, "123a");
    EXPECT_EQ(phone.text(), "123");
    phone.becomeFirstResponder();
    phone.setText("");
    phone.insertText("154001380001234");
    EXPECT_EQ(phone.text(), "15400138000");
    // Five digits: the field turns red and nothing reaches the server, even after waiting.
    typeInto(phone, "12345");
    typeInto(*screen->contentTextView(), "abc");
    screen->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(mark(phone), "red");
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);

    // Answers in order: code 500 in the body gives failToSubmitFeedback, HTTP status 500 gives
    // netError, and code 200 succeeds. An empty phone is accepted, and the screen stays after each
    // failure.
    server.script(kSearchPath, std::vector<Answer>{code(500), Answer::status(500), code(200)});
    typeInto(phone, "");
    for (const char* expected : {"failToSubmitFeedback", "netError"}) {
        screen->rightButtonItemClicked(nullptr);
        answered();
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text(expected)});
        closeAlerts();
        EXPECT_EQ(top(), screen.get());
    }
    screen->rightButtonItemClicked(nullptr);
    answered();
    // All three attempts send the same text; the empty S, L and P pieces keep their separators.
    EXPECT_EQ(sent(), std::vector<std::string>(3, "T_S_L_Dabc_P"));
    EXPECT_EQ(top(), root.get());
}

// The held answer is released only after the screen is left, so neither an alert nor a
// confirmation follows.
TEST_F(RoutePlanReportTest, LeavingWhileTheReportRunsCancelsIt) {
    server.script(kSearchPath, Answer::hold());
    auto screen = open(transferPlan());
    tick(*screen, 0);
    screen->rightButtonItemClicked(nullptr);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return server.heldCount() == 1; }, 10));
    screen->leftButtonItemClicked();
    ui().settle(1);
    // (The waiting view is the app's; it goes with the cross, which this test does not tap.)
    context().loadingAnimationView()->hideLoadingView();
    server.releaseHeld();
    answered();
    EXPECT_EQ(top(), root.get());
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(confirmation(), "");
}

}  // namespace
