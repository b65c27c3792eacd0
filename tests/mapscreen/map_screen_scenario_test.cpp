// The map screen end to end on the virtual clock at 320 x 568 on a first launch: education page,
// guidance, GPS without and with a fix, a long press near the edge, a route from the bubble, the
// distance tool, a place results map, the compass and the map capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "context/server_url_list.h"
#include "context/soft_setting_config.h"
#include "context/skin_config_manage.h"
#include "kit/device/location_provider.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "mapscreen/screens/magnetic_needle_view.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_view.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/screens/map_view_controller.h"
#include "search/records/poi.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "personal/screens/snatch_screen_controller.h"
#include "tests/mapscreen/place_lookup_server.h"
#include "tests/support/map_screen_world.h"
#include "transit/screens/routes/traffic_type_view.h"

namespace {

// A navigation-bar button with the tag the screen reads.
std::shared_ptr<kit::Button> barButton(int tag) {
    auto button = kit::Button::create();
    button->tag = tag;
    return button;
}

using testing_support::MapScreenWorld;
using testing_support::ProtocolServer;

std::vector<std::string> since(const std::vector<std::string>& all, size_t from) {
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
}

TEST(MapScreenScenario, FirstLaunchThroughTheMapTools) {
    kit::DeviceProfile profile;
    profile.screenSize = {320, 568};
    MapScreenWorld::Setup setup;
    setup.profile = profile;
    setup.withScreens = true;
    setup.settings = {{"firstSetup", "YES"}, {"showMainPagePrompt", "YES"}, {"showLocalSearchPagePrompt", "NO"},
                      {"showResultMapPrompt", "NO"}, {"zoomButtonShow", "YES"}};
    ProtocolServer search;
    testing_support::answerPlaceLookups(search, "tianhe-1", "天河城");
    setup.settings[ServerUrlList::kSearchHost.key] = search.host();
    MapScreenWorld w(setup);
    w.showRoot();
    auto& records = w.services->records;
    auto root = w.context->mapViewController();

    // Education page, its button, then the guidance, tapped away.
    auto* rush = w.driver.find<kit::Button>([](const kit::Button& b) { return b.frame().origin.y == 548 - 90; });
    ASSERT_TRUE(rush) << w.driver.dump();
    ASSERT_TRUE(w.driver.tap(*rush));
    ASSERT_TRUE(root->mainPagePromptView() && root->mainPagePromptView()->superview());
    w.driver.tap(kit::Point{160, 300});
    w.driver.advance(1);
    EXPECT_EQ("NO", w.context->softSettingConfig()->getConfigStringValueFromKey("showMainPagePrompt"));

    // GPS without a fix.
    size_t mark = records.size();
    ASSERT_TRUE(w.driver.tap(*w.map->gpsButton()));
    auto alerts = kit::Application::shared().visibleAlerts();
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ(w.context->languageConfig()->getConfigStringValueFromKey("cannotGetLocationNow"), alerts[0]->message());
    w.driver.tapAlertButton(0);

    // A fix, then GPS: follow at zoom 15 with the own-position bubble.
    w.engine->zoom = 13;
    w.fix(113.32, 23.12, 65);
    ASSERT_TRUE(w.driver.tap(*w.map->gpsButton()));
    w.driver.settle(1);
    EXPECT_EQ(1, w.map->locationState());
    EXPECT_EQ(15, w.engine->zoom);
    EXPECT_EQ("我的位置（定位精度65.0m）", w.map->locationPinInfoView()->accuracyLabel()->text);
    // The first fix reaches the action log with its city and position, then the GPS tap.
    const auto codes = since(records, mark);
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ(0u, codes[0].rfind("定位成功-2-", 0)) << codes[0];
    EXPECT_EQ("EBF", codes[1]);

    // A long press near the top-left edge: a 2.0 s pan, then the falling pin and the bubble,
    // named by the engine alone (it holds no map data here), with nothing looked up.
    mark = records.size();
    const MapPoint pressed = w.engine->getLatlonFromFramePoint({30, 60});
    w.map->handleLongPressed(pressed);
    EXPECT_EQ(2.0, w.engine->pans.back().duration);
    w.driver.advance(2.0);
    w.driver.settle(1);
    ASSERT_TRUE(w.map->locationPinInfoViewShowing);
    EXPECT_EQ("选定的点", w.map->locationPinInfoView()->nameLabel()->text);
    EXPECT_TRUE(w.context->isLongPress);
    EXPECT_FALSE(w.map->locationPinInfoView()->reverseLocatePoiRequest()) << "a long press looks nothing up";

    // 查路线: the route-type sheet gets the place.
    ASSERT_TRUE(w.driver.tap(*w.map->locationPinInfoView()->searchTrafficButton()));
    ASSERT_TRUE(w.context->trafficTypeView()->destination);
    EXPECT_NEAR(pressed.x, w.context->trafficTypeView()->destination->longitude, 1e-4);
    EXPECT_EQ((std::vector<std::string>{"DAN", "DAP"}), since(records, mark));
    w.context->trafficTypeView()->hidden = true;

    // Tool suite, distance tool, three taps, undo, back: the long-press bubble comes back.
    mark = records.size();
    ASSERT_TRUE(w.driver.tap(*w.map->toolSuitButton()));
    ASSERT_TRUE(w.map->toolSuitView()->isShowing());
    w.map->segmentAction(2);
    w.driver.settle(1);
    auto measuring = std::dynamic_pointer_cast<DistanceMeasuringController>(w.navigation()->topViewController());
    ASSERT_TRUE(measuring);
    EXPECT_FALSE(w.map->locationPinInfoViewShowing);
    for (double north : {0.0, 600.0, 1200.0}) {
        const double lat = 23.12 + north / 110760.0;
        w.map->handleLocationTouched({113.32f, static_cast<float>(lat)});
    }
    EXPECT_EQ(3u, measuring->mapPins().count());
    ASSERT_TRUE(w.context->mapTip()->mapTipView()->attributedLabel());
    const std::string path = w.context->mapTip()->mapTipView()->attributedLabel()->attributedText().text();
    EXPECT_NE(std::string::npos, path.find("千米")) << path;
    measuring->rightButtonItemClicked(barButton(0).get());
    EXPECT_EQ(2u, measuring->mapPins().count());
    w.navigation()->popViewController(false);
    w.driver.settle(1);
    EXPECT_TRUE(w.map->locationPinInfoViewShowing) << "the long-press bubble is back";
    EXPECT_EQ((std::vector<std::string>{"EBI", "EBK", "EJ", "EJA", "EJA", "EJA", "EJB", "EJD"}), since(records, mark));

    // A tap on a map label: the bubble takes the label's name and looks the place up on the
    // search server; the place of the answer offers its details.
    mark = records.size();
    const MapPoint label = w.engine->getLatlonFromFramePoint({160, 300});
    w.engine->labels.push_back({label, "天河城"});
    w.map->handleLocationTouched(label);
    w.driver.settle(1);
    ASSERT_NO_FATAL_FAILURE(testing_support::expectLabelLookedUp(*w.map, search, "天河城", "tianhe-1"));
    EXPECT_EQ((std::vector<std::string>{"DAK"}), since(records, mark));

    // A place results map with three places; the strip swiped to the last one.
    mark = records.size();
    std::vector<std::shared_ptr<Poi>> pois;
    const double places[][2] = {{113.30, 23.11}, {113.31, 23.13}, {113.33, 23.12}};
    for (int i = 0; i < 3; ++i) {
        auto poi = std::make_shared<Poi>();
        poi->name = "地点" + std::to_string(i + 1);
        poi->location = {static_cast<float>(places[i][0]), static_cast<float>(places[i][1])};
        poi->uuid = "p" + std::to_string(i);
        pois.push_back(poi);
    }
    auto results = PoiResultOnMapController::initWithResultArray(pois, 0, true, 0, nullptr, false);
    w.navigation()->pushViewController(results, false);
    w.driver.settle(1);
    ASSERT_EQ(3u, w.map->getMapPinOverlay()->mapPins().count());
    auto strip = results->pinInfosScrollView();
    strip->setContentOffset({2 * w.context->screenWidth(), 0});
    results->scrollViewDidEndDecelerating(*strip);
    w.driver.advance(2.5);
    EXPECT_NEAR(113.33, w.engine->center.x, 1e-4);
    for (const auto& pin : results->resultOnMapView()->mapPins().pins)
        EXPECT_EQ(w.context->skin()->getImage(pin->tag == 2 ? "placePoiImage" : "poiImage"), pin->image);
    w.navigation()->popToRootViewController(false);
    w.driver.settle(1);
    EXPECT_EQ((std::vector<std::string>{"SD", "SDF"}), since(records, mark));

    // The compass with a heading of 90 degrees.
    mark = records.size();
    w.map->segmentAction(3);
    w.driver.settle(1);
    auto compass = std::dynamic_pointer_cast<MagneticNeedleController>(w.navigation()->topViewController());
    ASSERT_TRUE(compass);
    kit::Heading heading;
    heading.magneticHeading = 90;
    heading.headingAccuracy = 5;
    w.location->deliverHeading(heading);
    EXPECT_NEAR(-M_PI / 2, compass->magneticNeedleView()->direction, 1e-3);
    w.navigation()->popViewController(false);
    w.driver.settle(1);

    // The map capture: the map picture with the watermark in its bottom-right corner.
    w.map->segmentAction(1);
    w.driver.settle(1);
    auto snatch = std::dynamic_pointer_cast<SnatchScreenController>(w.navigation()->topViewController());
    ASSERT_TRUE(snatch && snatch->bgImage);
    // The capture screen logs its own appearance.
    EXPECT_EQ((std::vector<std::string>{"EBL", "EK", "EKB", "EBJ", "EI"}), since(records, mark));
}

}  // namespace
