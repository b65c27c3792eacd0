// One user's round of reports on a phone: from a place's detail screen through the error-report
// menu, the phone-error form (refused once, then accepted), the place-missing form given up
// under the waiting view, the duplicate report, a route plan's report, feedback by voice and by
// hand, and the survey; every report reaches the loopback server with its exact text.
#include <filesystem>

#include "app/app_delegate.h"
#include "feedback/screens/debug_view.h"
#include "feedback/screens/errors/addr_no_exist_controller.h"
#include "feedback/screens/errors/phone_error_controller.h"
#include "feedback/screens/report_error_view_controller.h"
#include "feedback/screens/satisfaction/user_satisfaction_view.h"
#include "feedback/screens/user_feedback_view.h"
#include "kit/services/dictation.h"
#include "kit/ui/controls/button.h"
#include "search/screens/common_poi_detail_controller.h"
#include "tests/feedback/report_world.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/source_paths.h"
#include "ui/buttons/buttons_view.h"
#include "ui/labels/label_img_view.h"

namespace {

using namespace report_testing;

class ReportsScenarioTest : public ReportWorld {
protected:
    ReportsScenarioTest() : ReportWorld(true), standIns(environment()) {
        // Reports ("at=f") are answered from their own script; the detail screen's own
        // requests find nothing.
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at") == "f" ? std::string("report") : std::string("other");
        });
        server.script(std::string(kSearchPath) + "#other", code(500));
    }
    AppDelegate::Environment environment() {
        AppDelegate::Environment e;
        e.dictation = dictation;
        return e;
    }
    void answers(std::vector<Answer> list) { server.script(std::string(kSearchPath) + "#report", std::move(list)); }
    // Each report as it reached the server: its md, fe or sat piece.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const auto& r : server.received(kSearchPath)) {
            if (r.parameter("at") != "f") continue;
            for (const char* name : {"md", "fe", "sat"})
                if (auto value = r.parameter(name)) out.push_back(std::string(name) + "=" + *value);
        }
        return out;
    }
    bool shoot(const std::string& name) {
        std::filesystem::create_directories(testing_support::screenshotDir());
        return ui().screenshot(testing_support::screenshotDir() + "/" + name);
    }
    static bool reddish(kit::Color c) { return c.r > 0.7f && c.g < 0.5f && c.b < 0.5f; }
    void tapRow(const std::string& title) {
        ASSERT_TRUE(ui().tapText(title)) << title;
        ui().settle(1);
    }

    std::shared_ptr<kit::RecordingDictationKit> dictation = std::make_shared<kit::RecordingDictationKit>();
    AppDelegate::StandIns standIns;
};

TEST_F(ReportsScenarioTest, EveryReportReachesTheServerWithItsText) {
    auto place = testing_support::richPlace();
    auto detail = show(std::make_shared<CommonPoiDetailController>(place, false, true));
    auto* bar = ui().find<ButtonsView>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(ui().tap(*bar->labelImgViews()[3]));
    ui().settle(1);
    auto* menu = dynamic_cast<ReportErrorViewController*>(top());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(shoot("reports_menu.png"));

    // The phone is not this place's: the right number after the area code, a short contact
    // phone marked red first.
    tapRow("电话错误");
    auto* phone = dynamic_cast<PhoneErrorController*>(top());
    ASSERT_TRUE(phone);
    auto& view = *phone->phoneErrorView();
    ASSERT_TRUE(ui().tap(*view.radioTitleView()->radioButtonArray()[1]));
    auto& number = view.debugItemView()->titleField();
    EXPECT_EQ(number.text(), "020-");
    ASSERT_TRUE(ui().tap(number));
    ui().type("07654321");
    auto& contact = view.debugItemView()->contactField();
    typeInto(contact, "15400");
    phone->rightButtonItemClicked(nullptr);
    ui().settle(1);
    view.scrollBgView()->setContentOffset({0, 0});
    ui().settle(1);
    EXPECT_TRUE(shoot("reports_phone_form.png"));
    const kit::Point edge = contact.convertPointTo({0.5f, contact.frame().size.height / 2}, nullptr);
    const kit::Point inside = contact.convertPointTo({30, contact.frame().size.height / 2}, nullptr);
    EXPECT_TRUE(reddish(ui().pixel(edge))) << "the contact field's red border";
    EXPECT_FALSE(reddish(ui().pixel(inside)));
    EXPECT_TRUE(reports().empty());

    answers({code(500), code(200)});
    typeInto(contact, "15400138000");
    phone->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("failToSubmitFeedback")});
    closeAlerts();
    EXPECT_EQ(top(), phone);
    EXPECT_EQ(number.text(), "020-07654321") << "the form keeps its input";
    phone->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(confirmation(), text("successToSubmitFeedback"));
    ui().settle(1);
    EXPECT_EQ(top(), menu);

    // The place is gone, "其他" with a description; the cross gives up the running report.
    answers({Answer::hold()});
    tapRow("地点不存在");
    auto* missing = dynamic_cast<AddrNoExistController*>(top());
    ASSERT_TRUE(missing);
    ASSERT_TRUE(ui().tap(*missing->addrNoExistView()->radioTitleView()->radioButtonArray()[4]));
    typeInto(*missing->addrNoExistView()->inputTextView(), "已改成停车场");
    missing->rightButtonItemClicked(nullptr);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return server.heldCount() == 1; }, 10));
    ASSERT_TRUE(ui().tap(*context().loadingAnimationView()->crossBtn()));
    answers({code(200)});
    server.releaseHeld();
    answered();
    EXPECT_FALSE(loading());
    EXPECT_TRUE(alertMessages().empty()) << "no answer arrives after the cross";
    EXPECT_EQ(top(), missing);
    missing->leftButtonItemClicked();
    ui().settle(1);
    ASSERT_TRUE(ui().tapAlertButton(text("ok")));
    ui().settle(1);
    EXPECT_EQ(top(), menu);

    // The duplicate report goes at once and the menu closes. Its answer is awaited before the
    // clock moves: the confirmation shows for less than a second, and settling the tap could
    // show and dismiss it whenever the answer came back during the settling.
    ASSERT_TRUE(ui().tapText("地点重复"));
    answered(0);
    EXPECT_EQ(confirmation(), text("successToSubmitFeedback"));
    ui().settle(1);
    EXPECT_EQ(top(), detail.get());
    nav->popToRootViewController(false);
    ui().settle(1);

    // A route plan's report with two stops ticked.
    auto plan = std::make_shared<TrafficPlan>(1);
    for (auto [up, down, line] : {std::tuple{"东门", "西门", "1路"}, std::tuple{"西门", "北站", "3路"}}) {
        auto step = std::make_shared<TrafficStep>();
        step->trafficStepType = TrafficStep::kBus;
        step->isNotSubway = 1;
        step->upStop = up;
        step->downStop = down;
        step->buslineName = line;
        plan->trafficStepArray.push_back(step);
    }
    auto routeReport = DebugView::initWithType(1);
    routeReport->setTrafficPlan(plan);
    show(routeReport);
    ASSERT_TRUE(ui().tap(*routeReport->allCheckBoxes()[2]));
    ASSERT_TRUE(ui().tap(*routeReport->allCheckBoxes()[0]));
    routeReport->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(top(), root.get());

    // Feedback, dictated and then typed on.
    auto feedback = UserFeedbackView::init();
    feedback->hidesBottomBarWhenPushed = true;
    show(feedback);
    ASSERT_TRUE(ui().tap(*feedback->microphoneButton()));
    ASSERT_EQ(dictation->sessions.size(), 1u);
    dictation->sessions[0]->speak("地图很好用");
    dictation->sessions[0]->end();
    ASSERT_TRUE(feedback->contentTextView()->becomeFirstResponder());
    ui().type("，谢谢");
    feedback->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(top(), root.get());

    // The survey, every aspect rated.
    auto survey = UserSatisfactionView::init();
    show(survey);
    survey->baseTableView->layoutIfNeeded();
    const unsigned ratings[] = {5, 4, 4, 3, 5, 5, 4};
    for (int row = 0; row < 7; ++row) {
        auto stars = survey->rowView(row)->ratingView();
        ASSERT_TRUE(ui().tap(stars->convertPointTo({(ratings[row] - 0.5f) * stars->imageWidth(), 10}, nullptr)));
    }
    ui().settle(1);
    EXPECT_TRUE(shoot("reports_survey.png"));
    auto stars = survey->rowView(3)->ratingView();
    const kit::Color full = ui().pixel(stars->convertPointTo({15, stars->frame().size.height / 2}, nullptr));
    const kit::Color empty = ui().pixel(stars->convertPointTo({4 * 30 + 15, stars->frame().size.height / 2}, nullptr));
    EXPECT_NE(full, empty) << "three full stars, then empty ones";
    survey->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(top(), root.get());

    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "md=rich1_550-商户电话:020~07654321-用户电话:15400138000_552",
                             "md=rich1_550-商户电话:020~07654321-用户电话:15400138000_552",
                             "md=rich1_515-已改成停车场",
                             "md=rich1_570",
                             "md=T_S北站-东门_L_D_P",
                             "fe=地图很好用，谢谢\n",
                             "sat=5-4-4-3-5-5-4",
                         }));
    // The codes of the round, in order.
    const std::vector<std::string> expected = {"SEN", "SJ",  "SJ1", "SP",  "SPB", "SNC", "SNC", "SJC", "SNC",
                                               "SJB", "SPC", "SJ3", "SQ",  "SQG", "SJ",  "SJ5", "SJB", "TR",
                                               "TRA", "TRB", "MH",  "MHE", "MHC", "MU",  "MUA", "MUH", "MUJ"};
    auto log = codes();
    size_t at = 0;
    for (const auto& code : log)
        if (at < expected.size() && code == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "missing from " << (at < expected.size() ? expected[at] : "");
}

}  // namespace
