/*
 * Checks the route map against the fake tile engine that RouteWorld provides. It covers the pins
 * and lines TrafficMapBaseController draws for a plan, and how TrafficResultOnMapView positions,
 * pages, colours and logs as its banner or pins move. The plan() helper builds synthetic plans
 * whose step points are known, so pin positions and bounding boxes can be compared with literal
 * numbers. openMap pushes the screen and settles the UI, so the appearance code has already run
 * when assertions start. The usage codes the screens log are read from the world's list, counted
 * from a mark taken just before the action.
 */
#include <gtest/gtest.h>

#include "kit/runloop/notification_center.h"
#include "kit/ui/controls/label.h"
#include "mapscreen/mapview/map_view.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/details/traffic_map_base_controller.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "transit/records/traffic_step.h"
#include "ui/buttons/custom_page_control.h"
#include "context/context.h"

namespace {

using namespace route_testing;
using namespace testing_support;

// A plan whose step k runs from (113.30 + 0.01k, 23.10 + 0.01k) over two points; the steps
// listed in `empty` have no points.
std::shared_ptr<TrafficPlan> plan(int type, int steps, std::vector<int> empty = {}) {
    // base64Data is a fixed prefix followed by the type and the step count. Plans that differ in
    // either therefore carry different data.
    auto p = std::make_shared<TrafficPlan>(type);
    p->startName = "体育中心";
    p->endName = "西门口";
    p->startLocation = {113.29f, 23.09f};
    p->endLocation = {113.40f, 23.20f};
    p->base64Data = "cGxhbg" + std::to_string(type) + std::to_string(steps);
    for (int k = 0; k < steps; ++k) {
        auto s = std::make_shared<TrafficStep>();
        s->stepDescription = "乘坐" + std::to_string(k) + "路";
        // Steps listed in `empty` get no lon/lat arrays.
        if (std::find(empty.begin(), empty.end(), k) == empty.end()) {
            // For example, k = 1 runs from (113.31, 23.11) to (113.315, 23.115).
            const float x = 113.30f + 0.01f * static_cast<float>(k), y = 23.10f + 0.01f * static_cast<float>(k);
            s->lonArray = {x, x + 0.005f};
            s->latArray = {y, y + 0.005f};
        }
        p->trafficStepArray.push_back(s);
    }
    return p;
}

// The first lon/lat pair of the given step, which is where that step's node pin stands.
kit::Point firstPoint(const TrafficPlan& p, int step) {
    const auto& s = *p.trafficStepArray[static_cast<size_t>(step)];
    return {s.lonArray[0], s.latArray[0]};
}

class RouteMapTest : public ::testing::Test {
protected:
    FakeTileEngine& engine() { return *w.world.engine; }
    std::vector<std::shared_ptr<TilePin>>& pins() { return engine().overlays[TrafficMapBaseController::kPinOverlay]; }
    std::vector<std::string> pinImages() {
        std::vector<std::string> names;
        for (const auto& pin : pins()) names.push_back(pin->image ? pin->image->name() : "(none)");
        return names;
    }
    // Names of the lines drawn in the current-step colour, that is, the highlighted step.
    std::vector<std::string> redLines() {
        std::vector<std::string> red;
        for (const auto& [name, line] : engine().lines)
            if (line.rgbColor == TrafficMapBaseController::kCurrentLineColor) red.push_back(name);
        return red;
    }
    // Pushed without animation, then settled for one second so the screen has appeared and drawn.
    std::shared_ptr<TrafficResultOnMapView> openMap(std::shared_ptr<TrafficPlan> p, int index) {
        auto screen = TrafficResultOnMapView::initWithTrafficPlanOrBusline(p, p->trafficPlanType, index);
        w.nav().pushViewController(screen, false);
        w.ui().settle(1);
        return screen;
    }
    int bannerPage(const TrafficResultOnMapView& screen) { return screen.bannerView()->pageControl()->currentPage(); }
    // Codes logged since `mark`, so only those from the action under test are compared.
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    void expectAt(kit::Point p) {
        EXPECT_FLOAT_EQ(engine().center.x, p.x);
        EXPECT_FLOAT_EQ(engine().center.y, p.y);
    }

    RouteWorld w;
};

// The pins are: start, one node per step, then end. The first node uses the green image; a walk
// step's node gets the walk image, a bus step's the bus image, and car nodes the traffic image.
// With no steps, only two green pins remain, the second at the end point.
TEST_F(RouteMapTest, APlanGivesAPinPerNodeAndAJoinedLinePerStep) {
    const std::string walk = Context::current().text("onFootAbout");
    ASSERT_FALSE(walk.empty());
    struct Case {
        const char* name;
        std::shared_ptr<TrafficPlan> plan;
        std::vector<std::string> images;
        size_t lines;
    } cases[] = {
        {"bus, three steps", plan(2, 3), {"pinDownGreenImage", "pinDownGreenImage", "busPlanWalkNodeImage",
                                          "busPlanBusNodeImage", "pinDownRedImage"}, 3},
        {"car, three steps", plan(3, 3), {"pinDownGreenImage", "pinDownGreenImage", "trafficNodeImage",
                                          "trafficNodeImage", "pinDownRedImage"}, 3},
        {"no steps", plan(3, 0), {"pinDownGreenImage", "pinDownGreenImage"}, 0},
    };
    // Step 1's description now starts with the walk text, so its node takes the walk image. Step 2
    // keeps "乘坐2路" and gets the bus image.
    cases[0].plan->trafficStepArray[1]->stepDescription = walk + "300米";
    auto screen = std::make_shared<TrafficMapBaseController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->setResultMapInitStateWithTrafficPlan(c.plan);
        EXPECT_EQ(pinImages(), c.images);
        ASSERT_EQ(engine().lines.size(), c.lines);
        EXPECT_EQ(pins().front()->location.x, c.plan->startLocation.x);
        EXPECT_EQ(pins().back()->location.x, c.plan->endLocation.x);
        for (size_t i = 0; i < c.lines; ++i) {
            const PolyLine& line = engine().lines.at(TrafficMapBaseController::getTrafficLineNameByIndex(int(i)));
            EXPECT_EQ(line.rgbColor, TrafficMapBaseController::kLineColor);
            EXPECT_FLOAT_EQ(line.width, 7.0f);
            // Each line but the last ends where the next step begins.
            ASSERT_EQ(line.geoPostions.size(), i + 1 < c.lines ? 3u : 2u);
            if (i + 1 < c.lines) {
                EXPECT_FLOAT_EQ(float(line.geoPostions.back().lon()), firstPoint(*c.plan, int(i) + 1).x);
            }
        }
    }
    // The fit offsets left by the last case.
    EXPECT_EQ(engine().lastScopeOffsets->x, 30.0f);
    EXPECT_EQ(engine().lastScopeOffsets->y, 165.0f);
}

TEST_F(RouteMapTest, AStepWithoutPointsStandsAtThePreviousNodeAndAddsNothingToTheBox) {
    // Step 1 has no points. Its pin is pins[2], since start and step 0 come before it.
    auto p = plan(3, 3, {1});
    auto screen = std::make_shared<TrafficMapBaseController>();
    screen->setResultMapInitStateWithTrafficPlan(p);
    ASSERT_EQ(pins().size(), 5u);
    EXPECT_FLOAT_EQ(pins()[2]->location.x, firstPoint(*p, 0).x);
    EXPECT_FLOAT_EQ(pins()[2]->location.y, firstPoint(*p, 0).y);
    // The box holds only steps 0 and 2: from 113.30 to step 2's 113.32 + 0.005 = 113.325.
    EXPECT_FLOAT_EQ(screen->leftTopPoint().x, 113.30f);
    EXPECT_FLOAT_EQ(screen->rightBottomPoint().x, 113.325f);
    // The map screen opened at that node centres on the same point, never on (0, 0).
    auto map = openMap(p, 2);
    expectAt(firstPoint(*p, 0));
}

// Setting a plan removes lines drawn by others, such as "measuring". A second plan replaces the
// first: plan(3, 1) leaves three pins and the single line traffic_0. A second removePinAndLines on
// an empty map is harmless.
TEST_F(RouteMapTest, ASecondPlanReplacesTheFirstAndOtherScreensLinesGoToo) {
    auto screen = std::make_shared<TrafficMapBaseController>();
    engine().addLines(PolyLine(0xFF0000, 3, 1), "measuring");
    screen->setResultMapInitStateWithTrafficPlan(plan(2, 3));
    EXPECT_EQ(engine().lines.count("measuring"), 0u);
    screen->setResultMapInitStateWithTrafficPlan(plan(3, 1));
    EXPECT_EQ(pins().size(), 3u);
    EXPECT_EQ(engine().lineOrder, std::vector<std::string>{"traffic_0"});
    screen->removePinAndLines();
    screen->removePinAndLines();
    EXPECT_TRUE(pins().empty());
    EXPECT_TRUE(engine().lines.empty());
}

// While distance measuring is on, a pin tap logs nothing. Covering the screen then keeps its two
// lines and four pins (start, two nodes, end). Coming back ends measuring, and popping the map
// clears everything.
TEST_F(RouteMapTest, DistanceMeasuringKeepsTheRouteForOneDisappearance) {
    auto p = plan(3, 2);
    auto map = openMap(p, -1);
    ASSERT_EQ(engine().lines.size(), 2u);
    kit::NotificationCenter::defaultCenter().post(MapView::kDistanceMeasuring);
    EXPECT_TRUE(map->shouldNoResponsed());
    const size_t mark = w.codes().size();
    map->mapPins().pins[1]->clickCommand->execute();
    EXPECT_EQ(codesFrom(mark), std::vector<std::string>{});
    w.nav().pushViewController(std::make_shared<BaseViewController>(), false);
    w.ui().settle(1);
    EXPECT_EQ(engine().lines.size(), 2u);
    EXPECT_EQ(pins().size(), 4u);
    w.nav().popViewController(false);
    w.ui().settle(1);
    EXPECT_FALSE(map->shouldNoResponsed());
    w.nav().popViewController(false);
    w.ui().settle(1);
    EXPECT_TRUE(engine().lines.empty());
    EXPECT_TRUE(pins().empty());
}

// Page = index + 1, and page 0 is the whole route. Node i highlights line traffic_{i-1}, which is
// moved to the end of the engine's line order. The end node, index 4, centres on endLocation and
// highlights nothing.
TEST_F(RouteMapTest, OpeningPositionsTheMapForTheNodeOrTheWholeRoute) {
    auto p = plan(2, 3);
    struct Case {
        int index;
        std::optional<kit::Point> centre;  // nothing: fitted to the whole route
        int page;
        std::vector<std::string> red;
    } cases[] = {
        {-1, std::nullopt, 0, {}},
        {2, firstPoint(*p, 1), 3, {"traffic_1"}},
        {4, p->endLocation, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared so that a fit from an earlier case cannot pass the check.
        engine().lastScopeOffsets.reset();
        auto map = openMap(p, c.index);
        if (c.centre) {
            expectAt(*c.centre);
            EXPECT_EQ(engine().zoom, 15);
            EXPECT_FALSE(engine().lastScopeOffsets);
        } else {
            ASSERT_TRUE(engine().lastScopeOffsets);
            EXPECT_EQ(engine().lastScopeOffsets->y, 165.0f);
        }
        EXPECT_EQ(bannerPage(*map), c.page);
        EXPECT_EQ(redLines(), c.red);
        if (!c.red.empty()) {
            EXPECT_EQ(engine().lineOrder.back(), c.red.front());
        }
        // One description per node and end: five for a three-step plan.
        EXPECT_EQ(map->stepDescriptionArray().size(), 5u);
        ASSERT_TRUE(map->titleLabel());
        EXPECT_EQ(map->titleLabel()->text, Context::current().text("busDetailMap"));
        EXPECT_FALSE(map->titleLabel()->text.empty());
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

// Page 0 means index -1 and a whole-route fit, and page 5 means index 4. The jumps 5→0, 0→5 and
// 5→2 log nothing; only 2→3 logs "TID".
TEST_F(RouteMapTest, PagingWrapsBothWaysAndRecolorsTheCurrentStep) {
    auto p = plan(2, 3);
    auto map = openMap(p, 4);  // the end node, the last page
    size_t mark = w.codes().size();
    map->bannerView()->setCurrentPageStatusWithPageNum(0);
    EXPECT_EQ(map->currentIndex, -1);
    EXPECT_EQ(engine().lastScopeOffsets->x, 30.0f);
    // Back from the summary shows the last node.
    map->bannerView()->setCurrentPageStatusWithPageNum(5);
    EXPECT_EQ(map->currentIndex, 4);
    map->bannerView()->setCurrentPageStatusWithPageNum(2);
    EXPECT_EQ(redLines(), std::vector<std::string>{"traffic_0"});
    map->bannerView()->setCurrentPageStatusWithPageNum(3);
    EXPECT_EQ(redLines(), std::vector<std::string>{"traffic_1"});
    // Only a move to the neighbouring node counts as next or previous.
    EXPECT_EQ(codesFrom(mark), (std::vector<std::string>{"TID"}));
}

// Every tap logs TJC. It then logs TJB for the next node, including the wrap from index 4 to 0,
// and TJA for the previous one. The map then pans to the tapped pin.
TEST_F(RouteMapTest, APinTapRecordsThePinAndTheDirectionAndPans) {
    auto p = plan(3, 3);
    struct Case {
        int current, tapped;
        std::vector<std::string> codes;
    } cases[] = {
        {3, 4, {"TJC", "TJB"}},
        {4, 0, {"TJC", "TJB"}},  // the ring wraps from the end to the start
        {2, 1, {"TJC", "TJA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        auto map = openMap(p, c.current);
        size_t mark = w.codes().size();
        map->mapPins().pins[static_cast<size_t>(c.tapped)]->clickCommand->execute();
        EXPECT_EQ(codesFrom(mark), c.codes);
        EXPECT_EQ(map->currentIndex, c.tapped);
        ASSERT_FALSE(engine().pans.empty());
        EXPECT_FLOAT_EQ(engine().pans.back().to.x, map->mapPins().pins[static_cast<size_t>(c.tapped)]->location.x);
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

TEST_F(RouteMapTest, TheFirstNodeAfterTheWholeRouteZoomsToFifteenAndAManualZoomIsKept) {
    auto p = plan(3, 3);
    for (auto& s : p->trafficStepArray)
        for (auto& x : s->lonArray) x = (x - 113.0f) * 20 + 113.0f;  // a wide route: the fit zooms out
    auto map = openMap(p, -1);
    ASSERT_LT(engine().zoom, 15);
    // Page 1 is node 0: the zoom rises to 15 once. Page 2 is already at 15, so no further
    // programmed zoom is counted.
    map->bannerView()->setCurrentPageStatusWithPageNum(1);
    EXPECT_EQ(engine().zoom, 15);
    int zooms = engine().programZooms;
    map->bannerView()->setCurrentPageStatusWithPageNum(2);
    EXPECT_EQ(engine().zoom, 15);
    EXPECT_EQ(engine().programZooms, zooms);
    // The user zooms by hand: later pages only pan.
    w.world.map->setManualZoom(true);
    engine().zoom = 12;
    map->bannerView()->setCurrentPageStatusWithPageNum(3);
    EXPECT_EQ(engine().zoom, 12);
    EXPECT_EQ(engine().programZooms, zooms);
    // Page 3 is node 2, which is pins[2], and the map pans there without zooming.
    EXPECT_FLOAT_EQ(engine().pans.back().to.x, map->mapPins().pins[2]->location.x);
}

// A covering screen takes the lines away, and coming back draws all three again. At a node, the
// centre the user moved to, (100, 30), is kept; on the whole-route page the map is fitted again.
TEST_F(RouteMapTest, ComingBackKeepsTheMapAtANodeButRefitsTheWholeRoute) {
    auto p = plan(3, 3);
    for (int index : {2, -1}) {
        SCOPED_TRACE(index);
        auto map = openMap(p, index);
        engine().center = {100, 30};
        engine().lastScopeOffsets.reset();
        w.nav().pushViewController(std::make_shared<BaseViewController>(), false);
        w.ui().settle(1);
        EXPECT_TRUE(engine().lines.empty());
        w.nav().popViewController(false);
        w.ui().settle(1);
        EXPECT_EQ(engine().lines.size(), 3u);
        if (index >= 0)
            expectAt({100, 30});
        else
            EXPECT_TRUE(engine().lastScopeOffsets);
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

// The stop at index 5 gets the bus image, with green for the first stop and red for the last.
// Descriptions are numbered from 1, so index 5 reads "6.站5". Page 7 moves to index 6: stop 5
// reverts to the traffic image, the delegate is told 6, and "TQD" is logged.
TEST_F(RouteMapTest, ABusLinePagesThroughItsStopsAndTellsItsDelegate) {
    struct Recorder : TrafficResultOnMapViewDelegate {
        void selectMapTipIndex(int i) override { told.push_back(i); }
        std::vector<int> told;
    };
    auto line = std::make_shared<BusLine>();
    line->lineName = "4路";
    for (int k = 0; k < 8; ++k) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = "站" + std::to_string(k);
        stop->location = {113.30f + 0.01f * static_cast<float>(k), 23.10f};
        line->stopArray.push_back(stop);
        line->lonArray.push_back(stop->location.x);
        line->latArray.push_back(stop->location.y);
    }
    auto recorder = std::make_shared<Recorder>();
    auto map = TrafficResultOnMapView::initWithBusline(line, 5);
    map->setDelegate(recorder);
    w.nav().pushViewController(map, false);
    w.ui().settle(1);
    auto images = pinImages();
    EXPECT_EQ(images[0], "pinDownGreenImage");
    EXPECT_EQ(images[5], "busPlanBusNodeImage");
    EXPECT_EQ(images[7], "pinDownRedImage");
    EXPECT_EQ(engine().lineOrder, std::vector<std::string>{"busline"});
    EXPECT_EQ(map->stepDescriptionArray()[5].text(), "6.站5");
    size_t mark = w.codes().size();
    map->bannerView()->setCurrentPageStatusWithPageNum(7);
    images = pinImages();
    EXPECT_EQ(images[5], "trafficNodeImage");
    EXPECT_EQ(images[6], "busPlanBusNodeImage");
    EXPECT_EQ(recorder->told, std::vector<int>{6});
    EXPECT_EQ(codesFrom(mark), std::vector<std::string>{"TQD"});
}

TEST_F(RouteMapTest, OnlyBusAndCarPlansJoinTheRecentRoutes) {
    auto& recent = *w.world.context->trafficRecentBrowser();
    const size_t before = recent.recordArray().size();
    // Building the screens is enough, with no push. Types 2 and 3 are added and type 1 is not, so
    // the list grows by two.
    for (int type : {1, 2, 3}) TrafficResultOnMapView::initWithTrafficPlanOrBusline(plan(type, 2), type, -1);
    EXPECT_EQ(recent.recordArray().size(), before + 2);
}

}  // namespace
