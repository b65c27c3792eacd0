// From two unclear names to a route on the real map: the station chooser, the bus plans and a
// swap, a plan's details with an alarm on a stop, the route map paged round its nodes, the car
// preference, and a place's route sheet. Pictures are saved as screenshots/route_NN.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "kit/gl/gl_display.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/mapview/map_screen_picture.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "context/server_url_list.h"
#include "tests/support/gl_required.h"
#include "tests/support/protocol_server.h"
#include "tests/support/real_map_screen.h"
#include "tests/support/route_answer_builder.h"
#include "tests/transit/routes/route_plans_builders.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/records/place.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "transit/records/traffic_step.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/masks/mask_view_with_table.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace {

using namespace testing_support;
using route_testing::carPlan;
using Answer = ProtocolServer::Answer;
constexpr const char* kSearchPath = "/ruvarovir/local";
constexpr double kWait = 10;

bool near(const kit::Color& a, uint32_t rgb, float tolerance) {
    kit::Color b = kit::Color::rgb(rgb);
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// Two bus plans whose steps lie in the sample city, so that the route is drawn over its map.
PlanSpec cityPlan(int number) {
    PlanSpec plan = busPlan(number, 40);
    double lon = kSampleCityLongitude - 0.006, lat = kSampleCityLatitude - 0.004;
    for (auto& step : plan.steps)
        for (auto& p : step.points) {
            lon += 0.0003;
            lat += 0.0002;
            p = {lon, lat};
        }
    return plan;
}

XValue plans(std::vector<PlanSpec> list) {
    RouteAnswer answer;
    answer.startName = "体育中心站";
    answer.endName = "西门口站";
    answer.plans = std::move(list);
    return routeAnswer(answer);
}

class RouteScreensScenario : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        std::filesystem::create_directories(testing_support::screenshotDir());
        screen = std::make_unique<RealMapScreen>(
            kit::Size{320, 568}, std::map<std::string, std::string>{{"firstSetup", "NO"},
                                                                    {"updateSetup", "NO"},
                                                                    {"showMainPagePrompt", "NO"},
                                                                    {"showCarBiasPrompt", "NO"},
                                                                    {ServerUrlList::kSearchHost.key, server.host()}});
        world = screen->world.get();
        ASSERT_TRUE(screen->geo);
    }
    void TearDown() override { screen.reset(); }

    UiDriver& ui() { return world->driver; }
    kit::NavigationController& nav() { return *world->navigation(); }
    std::vector<ProtocolServer::Received> routeRequests() const {
        std::vector<ProtocolServer::Received> routes;
        for (auto& r : server.received(kSearchPath))
            if (r.parameter("at") == "t") routes.push_back(r);
        return routes;
    }
    bool answered(size_t n) {
        bool met = kit::RunLoop::main().runUntil(
            [&] {
                auto loading = world->context->loadingAnimationView();
                return routeRequests().size() >= n && !(loading && loading->isLoading());
            },
            kWait);
        ui().settle(1);
        return met;
    }
    // The window with the map drawn in, saved; kept for the probes.
    void picture(const char* name) {
        screen->settleMap();
        shot = renderWindowWithMap(ui().window(), world->map.get(), 2);
        ASSERT_TRUE(shot);
        shot->writePng((std::filesystem::path(testing_support::screenshotDir()) / name).string());
    }
    // The picture's colour where the map shows the position.
    kit::Color pixelAt(MapPoint lonlat) const {
        const MapPoint frame = screen->geo->getFramePointFromLatlon(lonlat);
        const kit::Point p = world->map->convertPointTo({frame.x, frame.y}, nullptr);
        return shot->colorAt(int(p.x * 2), int(p.y * 2));
    }
    // How many midpoints between consecutive points of the step, from point `from` on, show the
    // colour (the first point carries the node's pin).
    int stepPixels(const TrafficPlan& plan, int step, uint32_t rgb, size_t from = 1) {
        const auto& s = *plan.trafficStepArray[static_cast<size_t>(step)];
        int hits = 0;
        for (size_t j = from; j + 1 < s.lonArray.size(); ++j) {
            const MapPoint a{s.lonArray[j], s.latArray[j]}, b{s.lonArray[j + 1], s.latArray[j + 1]};
            hits += near(pixelAt({(a.x + b.x) / 2, (a.y + b.y) / 2}), rgb, 0.1f);
        }
        return hits;
    }
    std::vector<std::string> codesFrom(size_t mark) const {
        const auto& r = world->services->records;
        return {r.begin() + static_cast<long>(mark), r.end()};
    }

    ProtocolServer server;
    std::unique_ptr<RealMapScreen> screen;
    MapScreenWorld* world = nullptr;
    std::shared_ptr<kit::Image> shot;
};

TEST_F(RouteScreensScenario, StationsPlansAlarmMapAndPreference) {
    world->showRoot();
    // A fix some kilometres north of the route, so that the stop alarm set below does not ring.
    world->fix(kSampleCityLongitude, kSampleCityLatitude + 0.05);
    ui().settle(1);
    const size_t mark = world->services->records.size();

    // Two unclear names: the answer lists candidates for both ends.
    RouteAnswer unclear;
    unclear.resultType = 2;
    unclear.startStations = {{"体育中心站", {113.321, 23.141}}, {"体育中心南站", {113.322, 23.139}}};
    unclear.endStations = {{"西门口站", {113.262, 23.128}}, {"西门口北站", {113.263, 23.13}}};
    server.script(kSearchPath, Answer::map(routeAnswer(unclear)));
    ASSERT_TRUE(ui().tap(*world->context->navigationBarView()->trafficButton()));
    ui().settle(1);
    auto search = std::dynamic_pointer_cast<TrafficSearchController>(nav().topViewController());
    ASSERT_TRUE(search);
    search->setOnlyStartText("体育中心", std::nullopt, {0, 0});
    search->setEndText("西门口", std::nullopt, {0, 0});
    ASSERT_TRUE(answered(1));
    ASSERT_TRUE(std::dynamic_pointer_cast<AlternativeStationView>(nav().topViewController()));
    picture("route_01.png");

    // Start, then end; the resend opens the bus plans.
    server.script(kSearchPath, Answer::map(plans({cityPlan(1), cityPlan(2), cityPlan(3)})));
    ASSERT_TRUE(ui().tapText("体育中心站"));
    ui().settle(1);
    ASSERT_TRUE(ui().tapText("西门口站"));
    ASSERT_TRUE(answered(2));
    auto planScreen = std::dynamic_pointer_cast<TrafficPlanViewController>(nav().topViewController());
    ASSERT_TRUE(planScreen);
    EXPECT_EQ(routeRequests().back().parameter("sn"), "体育中心站");
    EXPECT_EQ(routeRequests().back().parameter("en"), "西门口站");

    // Swap: a new bus request with the ends exchanged.
    server.script(kSearchPath, Answer::map(plans({cityPlan(4), cityPlan(5)})));
    ASSERT_TRUE(ui().tap(*planScreen->busPlanController->busPlanView->swapButton));
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(routeRequests().back().parameter("sn"), "西门口站");
    picture("route_02.png");

    // Plan 1's details; an alarm on its third stop.
    planScreen->busPlanController->cellClickedAtIndex(0);
    ui().settle(1);
    auto detail = std::dynamic_pointer_cast<BusDetailController>(nav().topViewController());
    ASSERT_TRUE(detail);
    auto plan = detail->trafficPlanArray[0];
    auto stations = plan->busStationList();
    ASSERT_TRUE(stations && stations->size() >= 3);
    ASSERT_TRUE(ui().tap(*detail->trafficDetailView->buttonsView()->labelImgViews()[0]));
    ui().settle(1);
    auto* list = ui().find<MaskViewWithTable>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->cellAtRow(2));
    ASSERT_TRUE(ui().tap(*list->cellAtRow(2)));
    ui().settle(0.1);
    ASSERT_TRUE(detail->alarmAlert());
    EXPECT_EQ(detail->alarmAlert()->message(), Context::current().text("alarmSetupSucess"));
    ui().advance(0.5);
    ui().settle(0.1);
    EXPECT_FALSE(detail->alarmAlert());
    auto alarms = world->context->alarmManager();
    ASSERT_EQ(alarms->getEntryCount(), 1u);
    EXPECT_EQ(alarms->getEntryWithIndex(0)->station->name, (*stations)[2]->name);
    EXPECT_EQ(alarms->getEntryWithIndex(0)->alarmDistance, 1000u);

    // The whole route on the map: blue lines over the city.
    detail->rightButtonItemClicked(nullptr);
    ui().settle(1);
    auto map = std::dynamic_pointer_cast<TrafficResultOnMapView>(nav().topViewController());
    ASSERT_TRUE(map);
    picture("route_03.png");
    for (int step = 0; step < 5; ++step) EXPECT_GE(stepPixels(*plan, step, 0x0090FF), 1) << "step " << step;

    // The banner to node 2: step 1 turns red; then round to the summary again.
    for (int node = 0; node <= 2; ++node) {
        ui().swipe(*map->bannerView(), kit::SwipeDirection::Left);
        ui().settle(1);
        EXPECT_EQ(map->currentIndex, node);
    }
    picture("route_04.png");
    EXPECT_GE(stepPixels(*plan, 1, 0xFF4F47), 1);
    EXPECT_EQ(stepPixels(*plan, 0, 0xFF4F47), 0);
    for (int node = 3; node < map->iconCount(); ++node) {
        ui().swipe(*map->bannerView(), kit::SwipeDirection::Left);
        ui().settle(1);
    }
    ui().swipe(*map->bannerView(), kit::SwipeDirection::Left);
    ui().settle(1);
    EXPECT_EQ(map->currentIndex, -1);

    // Back to the plans; the car mode and its preference.
    nav().popToViewController(planScreen.get(), false);
    ui().settle(1);
    server.script(kSearchPath, Answer::map(plans({carPlan()})));
    ASSERT_TRUE(ui().tap(*planScreen->segmentedControl->segments()[1]));
    ASSERT_TRUE(answered(4));
    picture("route_05.png");
    // The car route on the plan screen's map.
    auto carPlanShown = planScreen->carPlanController->trafficPlan();
    ASSERT_TRUE(carPlanShown);
    EXPECT_EQ(stepPixels(*carPlanShown, 0, 0x0090FF, 0), 1);
    server.script(kSearchPath, Answer::map(plans({carPlan()})));
    planScreen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    ASSERT_TRUE(ui().tapText("路程最短"));
    ASSERT_TRUE(answered(5));
    EXPECT_EQ(routeRequests().back().parameter("bias"), "2");
    EXPECT_EQ(routeRequests().size(), 5u);

    // A place's route sheet: the route search with the place as its end searches at once.
    nav().popToViewController(nav().viewControllers().front().get(), false);
    ui().settle(1);
    auto place = std::make_shared<PlaceObject>("星光影城", kit::Point{113.33f, 23.13f}, PlaceObject::kChosenPlace);
    world->context->trafficTypeView()->showWithPlaceObject(place);
    ui().settle(1);
    picture("route_06.png");
    server.script(kSearchPath, Answer::map(plans({cityPlan(6)})));
    auto* bus = ui().find<kit::Button>([](const kit::Button& b) {
        return b.describe().find("image=busModeButtonImage") != std::string::npos;
    });
    ASSERT_TRUE(bus);
    ASSERT_TRUE(ui().tap(*bus));
    ASSERT_TRUE(answered(6));
    EXPECT_EQ(routeRequests().back().parameter("en"), "星光影城");

    auto codes = codesFrom(mark);
    std::vector<std::string> expected{"TF",  "TFA-体育中心站", "TFB-西门口站", "TFC", "TGC", "TGA", "TI",
                                      "TID", "TID",            "TID",          "TIE", "TGK", "TGM", "SEF"};
    auto at = codes.begin();
    for (const auto& code : expected) {
        at = std::find(at, codes.end(), code);
        ASSERT_NE(at, codes.end()) << code << " missing or out of order";
        ++at;
    }
}

}  // namespace
