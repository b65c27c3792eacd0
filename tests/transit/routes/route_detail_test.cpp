#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "context/auxiliary_func_alerts.h"
#include "context/language_format.h"
#include "kit/services/message_composer.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/ui/driven_context_fixture.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/screens/routes/details/bus_detail_view.h"
#include "transit/screens/routes/details/car_detail_controller.h"
#include "transit/screens/routes/details/car_detail_view_data_source_imp.h"
#include "transit/screens/routes/details/foot_detail_controller.h"
#include "ui/base/custom_navigation_controller.h"

namespace {

std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

std::shared_ptr<TrafficPlan> plan(int32_t type, std::vector<std::string> texts, std::string end = "西门口") {
    auto p = std::make_shared<TrafficPlan>(type);
    p->startName = "体育中心";
    p->endName = std::move(end);
    p->totalLengthInfo = "全程约5公里";
    p->transferTimesInfo = "换乘1次";
    p->transferTimes = 2;
    // Stored routes are told apart by their line texts and ends.
    for (const auto& text : texts) p->busLineInfo += text;
    for (auto& text : texts) {
        auto s = std::make_shared<TrafficStep>();
        s->trafficStepType = type == 2 ? 2 : 1;
        s->stepDescription = text;
        p->trafficStepArray.push_back(s);
    }
    p->base64Data = "cGxhbg==" + std::to_string(type) + p->endName.value_or("");
    return p;
}

class RouteDetailTest : public DrivenContextTest {
protected:
    template <class Screen>
    std::shared_ptr<Screen> open(std::vector<std::shared_ptr<TrafficPlan>> plans, int index) {
        auto screen = Screen::initWithTrafficPlanArray(std::move(plans), index);
        nav = std::make_shared<CustomNavigationController>(screen);
        ui.setRoot(nav);
        ui.settle(1);
        return screen;
    }
    std::vector<std::string> codesFrom(size_t mark) const {
        return {actions->codes.begin() + static_cast<long>(mark), actions->codes.end()};
    }
    std::shared_ptr<CustomNavigationController> nav;
};

TEST_F(RouteDetailTest, StepRowsAreMeasuredFromTheirTextsAndTheEndRowStays45) {
    std::string longText(80 * 3, 'x');  // 80 CJK-wide characters would do as well; ASCII is half
    std::string wide;
    for (int k = 0; k < 80; ++k) wide += "路";
    auto car = plan(3, {"沿天河路向东行驶", wide, "右转进入体育东路"}, wide);
    auto screen = open<CarDetailController>({car}, 0);
    auto& source = *screen->dataSource;
    kit::TableView& table = *screen->trafficDetailView->tableView();
    ASSERT_EQ(source.numberOfRows(table, 0), 5);
    EXPECT_EQ(source.heightForRow(table, {0, 0}), 45.f);
    // 80 characters of 13 points in 272 points: 4 lines of 15.6 points, times 1.5625.
    EXPECT_FLOAT_EQ(*source.heightForRow(table, {0, 2}), 4 * 15.6f * 1.5625f);
    EXPECT_EQ(source.heightForRow(table, {0, 4}), 45.f);
    EXPECT_EQ(source.heightForRow(table, {1, 0}), 45.f);

    struct FrameCase {
        float b;
        kit::Rect frame;
    } frames[] = {{45, {40, 15, 272, 39}}, {60, {40, 7.2f, 272, 65.6f}}, {100, {40, 9, 272, 96}}};
    for (const auto& f : frames) {
        kit::Rect r = source.labelFrameForRowHeight(f.b);
        EXPECT_FLOAT_EQ(r.origin.x, f.frame.origin.x) << f.b;
        EXPECT_FLOAT_EQ(r.origin.y, f.frame.origin.y) << f.b;
        EXPECT_FLOAT_EQ(r.size.width, f.frame.size.width) << f.b;
        EXPECT_FLOAT_EQ(r.size.height, f.frame.size.height) << f.b;
    }
}

TEST_F(RouteDetailTest, CarIconsComeFromTheFirstTurnTextARowHolds) {
    auto car = plan(3, {"前方" + t("turnRight") + "后" + t("turnBack"), "继续" + t("turnLeft"), "直行500米"});
    CarDetailViewDataSourceImp source({car}, car);
    struct Case {
        int row;
        std::string icon;
    } cases[] = {{0, "originImage"}, {1, "turnRightImage"}, {2, "turnLeftImage"}, {3, "straightDriveImage"},
                 {4, "destinationImage"}};
    for (const auto& c : cases)
        EXPECT_EQ(source.getPlanCellImageNameWithCellText(source.textForRow(c.row), c.row), c.icon) << c.row;
}

TEST_F(RouteDetailTest, PagingRecordsNextOrPreviousCountingRoundAndIgnoresPagesOutside) {
    struct Case {
        const char* what;
        int plans, from, to;
        std::vector<std::string> codes;
    } cases[] = {
        {"one plan, the same page", 1, 0, 0, {"THM"}},
        {"two plans, back to the first", 2, 1, 0, {"THM"}},
        {"two plans, the same page", 2, 1, 1, {}},
        {"three plans, third to second", 3, 2, 1, {"THL"}},
        {"three plans, first to third", 3, 0, 2, {"THL"}},
        {"below 0", 3, 0, -1, {}},
        {"past the end", 3, 0, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<TrafficPlan>> plans;
        for (int k = 0; k < c.plans; ++k) plans.push_back(plan(2, {"乘" + std::to_string(k) + "路"}, "终点" + std::to_string(k)));
        auto screen = open<BusDetailController>(plans, c.from);
        size_t mark = actions->codes.size();
        screen->didShowPageWithPageNum(c.to);
        EXPECT_EQ(codesFrom(mark), c.codes);
        bool moved = c.to >= 0 && c.to < c.plans;
        EXPECT_EQ(screen->dataSource->trafficPlan, plans[moved ? c.to : c.from]);
    }
}

TEST_F(RouteDetailTest, TwoQuickRowTapsPushOneMapScreen) {
    auto screen = open<FootDetailController>({plan(1, {"步行100米", "左转"})}, 0);
    auto& table = *screen->trafficDetailView->tableView();
    screen->didSelectTrafficDetailViewTable(table, {0, 1});
    screen->didSelectTrafficDetailViewTable(table, {0, 2});
    ui.settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(ui.topScreen()->className(), "TrafficResultOnMapView");
    EXPECT_EQ(screen->title(), t("footPlan"));
}

TEST_F(RouteDetailTest, ABusPlanWithoutStationsFlashesItsNoteForThreeTenthsOfASecond) {
    auto screen = open<BusDetailController>({plan(2, {"乘1路"})}, 0);
    auto view = std::dynamic_pointer_cast<BusDetailView>(screen->trafficDetailView);
    ASSERT_TRUE(view);
    view->p_showAlarmStationList();
    ui.advance(0.1);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0]->message(), BusDetailView::kNoStations);
    EXPECT_EQ(ui.alerts()[0]->numberOfButtons(), 0);
    ui.advance(0.25);
    ui.settle(1);
    EXPECT_TRUE(ui.alerts().empty());
    EXPECT_EQ(view->stationList(), nullptr);
}

TEST_F(RouteDetailTest, ShareTextNumbersTheStepsAndEndsWithTheArrival) {
    auto bus = plan(2, {"乘1路", "步行200米", "乘2路"});
    std::string body = TrafficDetailController::shareMessageForPlan(*bus);
    std::string expected = LanguageFormat::fillObjectPlaceholders(t("fromStartToEndByBus"), {"体育中心", "西门口"}) +
                           ", 换乘1次, 全程约5公里:\n1.乘1路\n2.步行200米\n3.乘2路\n4." + t("arriveAt") + "西门口\n" +
                           t("fromKovraMap");
    EXPECT_EQ(body, expected);
    bus->transferTimes = 0;
    EXPECT_EQ(TrafficDetailController::shareMessageForPlan(*bus).rfind(
                  LanguageFormat::fillObjectPlaceholders(t("fromStartToEnd"), {"体育中心", "西门口"}), 0),
              0u);
    auto walk = plan(1, {"步行100米"});
    EXPECT_EQ(TrafficDetailController::shareMessageForPlan(*walk).rfind(
                  LanguageFormat::fillObjectPlaceholders(t("fromStartToEndByFoot"), {"体育中心", "西门口"}), 0),
              0u);

    // The filler: placeholders in order, surplus ones empty, other sequences as they stand.
    EXPECT_EQ(LanguageFormat::fillObjectPlaceholders("从%@到%@", {"甲", "乙", "丙"}), "从甲到乙");
    EXPECT_EQ(LanguageFormat::fillObjectPlaceholders("从%@到%@%@", {"甲"}), "从甲到");
    EXPECT_EQ(LanguageFormat::fillObjectPlaceholders("%d%s%%%n %", {"甲"}), "%d%s%%%n %");
}

TEST_F(RouteDetailTest, WithoutAPlanOnShowNothingActsButPagingShowsThePage) {
    auto composer = std::make_shared<kit::RecordingMessageComposer>();
    AppDelegate::Environment environment;
    environment.messageComposer = composer;
    AppDelegate::StandIns standIns(environment);
    struct Case {
        int index;
        std::vector<std::string> pagingCodes;  // page 1 is the next one after index 2 of 2
    } cases[] = {{-1, {}}, {2, {"THM"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto plans = std::vector<std::shared_ptr<TrafficPlan>>{plan(2, {"乘1路"}), plan(2, {"乘2路"}, "北站")};
        auto screen = open<BusDetailController>(plans, c.index);
        EXPECT_EQ(screen->dataSource->trafficPlan, nullptr);
        EXPECT_EQ(screen->dataSource->numberOfRows(*screen->trafficDetailView->tableView(), 0), 0);
        size_t mark = actions->codes.size();
        screen->bookmarkAction();
        screen->sendMessageAction();
        screen->showDebugView();
        screen->rightButtonItemClicked(nullptr);
        ui.settle(1);
        EXPECT_TRUE(context->trafficBookMark()->recordArray().empty());
        EXPECT_TRUE(context->trafficRecentBrowser()->recordArray().empty());
        EXPECT_TRUE(composer->presented.empty());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(codesFrom(mark), std::vector<std::string>{});

        // Paging shows the page's plan.
        screen->didShowPageWithPageNum(1);
        EXPECT_EQ(codesFrom(mark), c.pagingCodes);
        EXPECT_EQ(screen->showIndex, 1);
        EXPECT_EQ(screen->dataSource->trafficPlan, plans[1]);
        EXPECT_GT(screen->dataSource->numberOfRows(*screen->trafficDetailView->tableView(), 0), 0);
    }
}

TEST_F(RouteDetailTest, OpeningAddsThePlanToRecentRoutesAndBookmarkingTogglesTheButton) {
    auto first = plan(2, {"乘1路"});
    auto screen = open<BusDetailController>({first, plan(2, {"乘2路"}, "北站")}, 0);
    ASSERT_EQ(context->trafficRecentBrowser()->recordArray().size(), 1u);
    auto view = std::dynamic_pointer_cast<BusDetailView>(screen->trafficDetailView);
    EXPECT_EQ(view->buttonsView()->buttonProperties().size(), 4u);
    EXPECT_EQ(view->buttonsView()->buttonProperties()[1]->title, "收藏");
    view->bookmarkAction();
    ui.settle(1);
    EXPECT_EQ(context->trafficBookMark()->recordArray().size(), 1u);
    EXPECT_EQ(view->buttonsView()->buttonProperties()[1]->title, "取消收藏");
    EXPECT_TRUE(ui.alerts().empty()) << "the bookmarked note goes at once";
    // ... and is one line high while it shows.
    auto note = kit::AlertView::create("", t("bookmarkOk"), view);
    view->willPresentAlertView(*note);
    EXPECT_FLOAT_EQ(note->frame().size.height, 60);

    // Tapped again: the question has the text as its title and no message.
    view->bookmarkAction();
    ui.settle(1);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0]->title(), t("cancelBookmark"));
    EXPECT_EQ(ui.alerts()[0]->message(), "");
    EXPECT_EQ(ui.alerts()[0]->numberOfButtons(), 2);
    ui.tapAlertButton(0);
    ui.settle(1);
    EXPECT_EQ(context->trafficBookMark()->recordArray().size(), 1u);
    screen->didShowPageWithPageNum(1);
    EXPECT_EQ(view->buttonsView()->buttonProperties()[1]->title, "收藏");
    EXPECT_EQ(context->trafficRecentBrowser()->recordArray().size(), 1u);
}

}  // namespace
