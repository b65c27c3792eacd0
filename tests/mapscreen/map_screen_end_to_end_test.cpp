// The map screen end to end over the real renderer: a first launch at 320 x 568 on the virtual
// clock, the sample city downloaded from a loopback map server as the map draws, then the
// education page, guidance, GPS, a long press by touch, a route, the distance tool, a place
// results map, the compass and the capture. Each step leaves a text dump and a picture under the
// build folder; probes read map pixels of the sample city and each pin at its projected point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "context/server_url_list.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/device/location_provider.h"
#include "kit/gfx/image.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "mapscreen/screens/magnetic_needle_view.h"
#include "mapscreen/mapview/map_screen_picture.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_tip_view.h"
#include "mapscreen/screens/map_view_controller.h"
#include "search/records/poi.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "personal/screens/snatch_screen_controller.h"
#include "render/base/geo_util.h"
#include "tests/mapscreen/place_lookup_server.h"
#include "tests/support/gl_required.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/real_map_screen.h"
#include "tests/support/sample_city.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::MapScreenWorld;

constexpr int kWater = 3, kGreen = 4, kExpressway = 10;  // types of the delivered style file

std::vector<std::string> since(const std::vector<std::string>& all, size_t from) {
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
}

// The process's peak resident size so far, in kB (VmHWM); 0 when it cannot be read.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

bool near(kit::Color a, kit::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

std::string text(const kit::Color& c) {
    return "rgb(" + std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
           std::to_string(std::lround(c.b * 255)) + ")";
}

class MapScreenEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        outDir = std::filesystem::path(testing_support::screenshotDir()) / "map_screen_end_to_end";
        std::filesystem::remove_all(outDir);
        std::filesystem::create_directories(outDir);
        testing_support::answerPlaceLookups(search, "tower-1", "海心塔");
        screen = std::make_unique<testing_support::RealMapScreen>(
            kit::Size{320, 568}, std::map<std::string, std::string>{{"firstSetup", "YES"},
                                                                    {"showMainPagePrompt", "YES"},
                                                                    {"showLocalSearchPagePrompt", "NO"},
                                                                    {"showResultMapPrompt", "NO"},
                                                                    {"zoomButtonShow", "YES"},
                                                                    {ServerUrlList::kSearchHost.key, search.host()}});
        world = screen->world.get();
        geo = screen->geo;
        ASSERT_TRUE(geo);
    }
    void TearDown() override { screen.reset(); }

    void settleMap() { screen->settleMap(); }

    // The step's text dump and picture (the map drawn in); the picture is kept for probes.
    void step(const std::string& name) {
        shot.reset();  // one picture at a time
        std::ofstream(outDir / (name + ".txt")) << world->driver.dump();
        shot = renderWindowWithMap(world->driver.window(), world->map.get(), 2);
        ASSERT_TRUE(shot);
        shot->writePng((outDir / (name + ".png")).string());
    }
    // The window picture at a point of the map view, which a results screen holds raised.
    kit::Color pixel(kit::Point p) const {
        const kit::Point at = world->map->convertPointTo(p, nullptr);
        return shot->colorAt(int(at.x * 2), int(at.y * 2));
    }

    // A place in the sample city: data tile (dx, dy) of its 3 x 3 block, at tile units (u, v).
    MapPoint samplePlace(int dx, int dy, double u, double v) const {
        int64_t gx, gy;
        qx_lonlat_to_global(testing_support::kSampleCityLongitude, testing_support::kSampleCityLatitude, &gx, &gy);
        const int tx = static_cast<int>(gx >> 8) - 1 + dx, ty = static_cast<int>(gy >> 8) - 1 + dy;
        const double mercX = (tx - 32768) * 512.0 + u * 2, mercY = (32767 - ty + 1) * 512.0 - v * 2;
        return TileEngineGeoImp::geoPosToLocation(GeoUtil::mercPixToPos({mercX, mercY}, 16));
    }

    // The expressway across the middle of every data tile, where the map shows it now: most
    // probes along it (labels lie over some) show its colour.
    void expectExpressway(const char* when) {
        const int zoom = static_cast<int>(std::lround(geo->getZoomLevel()));
        const qx_style_entry* entry = nullptr;
        ASSERT_EQ(0, qx_style_entry_check(qx_style_city(), kExpressway, zoom, &entry)) << when;
        const kit::Color colour = kit::Color::rgb(entry->colors[static_cast<size_t>(zoom - entry->zoom_min)]);
        int probed = 0, matched = 0;
        for (int dx = 0; dx < 3; ++dx) {
            for (int dy = 0; dy < 3; ++dy) {
                for (double u : {30.0, 140.0, 160.0, 236.0}) {  // away from the crossing lines
                    const MapPoint p = geo->getFramePointFromLatlon(samplePlace(dx, dy, u, 128));
                    if (p.x < 8 || p.y < 72 || p.x > 260 || p.y > 440) continue;  // not under a bubble
                    ++probed;
                    matched += near(pixel({p.x, p.y}), colour, 0.08f);
                }
            }
        }
        EXPECT_GE(probed, 4) << when;
        EXPECT_GE(matched * 10, probed * 8) << when << ": " << matched << " of " << probed << " on the expressway";
    }

    // The sample city's water and parks where the map shows them now: near the corners of
    // their blocks, away from labels and buildings, on the open map.
    void expectSampleAreas(const char* when) {
        const int zoom = static_cast<int>(std::lround(geo->getZoomLevel()));
        int probed = 0;
        for (int dx = 0; dx < 3; ++dx) {
            for (int dy = 0; dy < 3; ++dy) {
                const unsigned hash = static_cast<unsigned>(dx * 7 + dy * 13 + 5);
                for (int bx = 0; bx < 4; ++bx) {
                    for (int by = 0; by < 4; ++by) {
                        const bool water = dy == 2 && by == 3;
                        const bool park = !water && (hash + static_cast<unsigned>(bx * 3 + by * 5)) % 7 == 0;
                        if (!water && !park) continue;
                        const qx_style_entry* entry = nullptr;
                        if (qx_style_entry_check(qx_style_city(), water ? kWater : kGreen, zoom, &entry) != 0) continue;
                        const kit::Color colour =
                            kit::Color::rgb(entry->colors[static_cast<size_t>(zoom - entry->zoom_min)]);
                        const double x0 = bx * 64 + 14, x1 = bx * 64 + 50, y0 = by * 64 + 14;
                        for (double u : {x0, x1}) {
                            const MapPoint p = geo->getFramePointFromLatlon(samplePlace(dx, dy, u, y0));
                            if (p.x < 8 || p.y < 72 || p.x > 260 || p.y > 470) continue;  // under the controls
                            ++probed;
                            EXPECT_TRUE(near(pixel({p.x, p.y}), colour, 0.06f))
                                << when << ": " << (water ? "water" : "park") << " of tile " << dx << "," << dy
                                << " at " << p.x << "," << p.y << " shows " << text(pixel({p.x, p.y})) << " not "
                                << text(colour);
                        }
                    }
                }
            }
        }
        EXPECT_GE(probed, 2) << when << ": water or parks in view";
    }

    // Each pin on the open map at its projected point: its view holds the point, centred
    // across, and the picture shows the pin image's own colour in the view's middle.
    void expectPins(const char* when) {
        const auto& views = world->map->getMapPinOverlay()->pinImageViewArray();
        const auto& pins = world->map->getMapPinOverlay()->mapPins().pins;
        ASSERT_EQ(pins.size(), views.size()) << when;
        int probed = 0;
        for (size_t i = 0; i < pins.size(); ++i) {
            const auto& image = views[i]->image;
            ASSERT_TRUE(image) << when;
            const MapPoint at = geo->getFramePointFromLatlon({static_cast<float>(pins[i]->location.x),
                                                               static_cast<float>(pins[i]->location.y)});
            const kit::Rect f = views[i]->frame();
            EXPECT_NEAR(at.x, f.midX(), 1) << when << " pin " << i;
            EXPECT_TRUE(at.y >= f.minY() && at.y <= f.maxY()) << when << " pin " << i << " at " << at.y;
            if (at.x < 20 || at.y < 70 || at.x > 300 || at.y > 470) continue;  // off the open map
            // The pin image's own opaque pixel nearest its middle, looked for on the picture.
            const int w = image->pixelWidth(), h = image->pixelHeight();
            for (int r = 0; r < h / 2; ++r) {
                const int xx = w / 2, yy = h / 2 + ((r % 2) ? -(r + 1) / 2 : r / 2);
                const kit::Color own = image->colorAt(xx, yy);
                if (own.a < 0.99f) continue;
                const kit::Point p{f.origin.x + f.width() * (xx + 0.5f) / w, f.origin.y + f.height() * (yy + 0.5f) / h};
                // A later pin may lie over an earlier one.
                bool covered = false;
                for (size_t j = i + 1; j < views.size(); ++j) covered |= views[j]->frame().contains(p);
                if (!covered) {
                    ++probed;
                    EXPECT_TRUE(near(pixel(p), own, 0.03f))
                        << when << " pin " << i << " at " << p.x << "," << p.y << " shows " << text(pixel(p)) << " not "
                        << text(own);
                }
                break;
            }
        }
        EXPECT_GT(probed, 0) << when << ": some pin on the open map";
    }

    bool settingOnDisk(const std::string& key, const std::string& value) const {
        std::ifstream in(SoftSettingConfig::settingsPath());
        std::stringstream text;
        text << in.rdbuf();
        return std::regex_search(text.str(),
                                 std::regex("<key>" + key + "</key>\\s*<string>" + value + "</string>"));
    }

    CustomSegmentedControl* toolSegments() {
        return world->driver.find<CustomSegmentedControl>();
    }

    // Declared first, so it outlives the application that sends to it.
    testing_support::ProtocolServer search;
    std::unique_ptr<testing_support::RealMapScreen> screen;
    MapScreenWorld* world = nullptr;
    TileEngineGeoImp* geo = nullptr;
    std::filesystem::path outDir;
    std::shared_ptr<kit::Image> shot;
};

TEST_F(MapScreenEndToEnd, FirstLaunchOverTheDownloadedSampleCity) {
    auto& w = *world;
    w.showRoot();
    auto& records = w.services->records;
    auto root = w.context->mapViewController();

    // Education page over the map, which fills itself from the server meanwhile.
    settleMap();
    step("01_education");
    auto* rush = w.driver.find<kit::Button>([](const kit::Button& b) { return b.frame().origin.y == 548 - 90; });
    ASSERT_TRUE(rush) << w.driver.dump();
    ASSERT_TRUE(w.driver.tap(*rush));
    ASSERT_TRUE(root->mainPagePromptView() && root->mainPagePromptView()->superview());
    step("02_guidance");
    w.driver.tap(kit::Point{160, 300});
    w.driver.advance(1);
    EXPECT_FALSE(root->mainPagePromptView()->superview());
    EXPECT_TRUE(settingOnDisk("showMainPagePrompt", "NO"));
    // The tile threads ask over real sockets: look once the map has settled, not after one frame.
    settleMap();
    EXPECT_FALSE(screen->server.mapRequests().empty()) << "the map asked the server for its data";
    step("03_map");
    EXPECT_NEAR(16, geo->getZoomLevel(), 1e-3);
    expectSampleAreas("the map on launch");

    // GPS without a fix.
    size_t mark = records.size();
    ASSERT_TRUE(w.driver.tap(*w.map->gpsButton()));
    auto alerts = kit::Application::shared().visibleAlerts();
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ(w.context->languageConfig()->getConfigStringValueFromKey("cannotGetLocationNow"), alerts[0]->message());
    step("04_no_fix");
    w.driver.tapAlertButton(0);

    // Zoomed out by the buttons, a fix at the sample centre, then GPS: follow at zoom 15 with
    // the own-position bubble.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.driver.tap(*w.map->zoomOutButton()));
        settleMap();
    }
    EXPECT_NEAR(13, geo->getZoomLevel(), 1e-3);
    EXPECT_EQ((std::vector<std::string>{"EBB", "EBB", "EBB"}), since(records, mark));
    mark = records.size();
    const MapPoint target{static_cast<float>(testing_support::kSampleCityLongitude),
                          static_cast<float>(testing_support::kSampleCityLatitude)};
    MapPoint raw = target;
    for (int i = 0; i < 3; ++i) {  // the receiver's datum, found back from the map's
        const MapPoint shown = w.context->mapEngine()->lonlat2TransformLonlat(raw);
        raw = {raw.x - (shown.x - target.x), raw.y - (shown.y - target.y)};
    }
    w.fix(raw.x, raw.y, 65);
    ASSERT_TRUE(w.driver.tap(*w.map->gpsButton()));
    w.driver.settle(1);
    settleMap();
    step("05_follow");
    EXPECT_EQ(1, w.map->locationState());
    EXPECT_NEAR(15, geo->getZoomLevel(), 1e-3);
    EXPECT_EQ("我的位置（定位精度65.0m）", w.map->locationPinInfoView()->accuracyLabel()->text);
    // The first fix reaches the action log with its city and position, then the GPS tap.
    const auto codes = since(records, mark);
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ(0u, codes[0].rfind("定位成功-2-", 0)) << codes[0];
    EXPECT_EQ("EBF", codes[1]);
    EXPECT_NEAR(target.x, geo->getCenterLatlon().x, 1e-4);
    expectExpressway("following");

    // A long press near the top-left edge by touch: a 2.0 s pan brings the point into the
    // margin box, then the pin falls and the bubble names it after the engine's nearest place,
    // a park of the sample city, without looking anything up.
    mark = records.size();
    const MapPoint pressed = geo->getLatlonFromFramePoint({30, 80});
    w.driver.press({30, 80}, 1.2);
    w.driver.advance(2.0);
    w.driver.settle(1);
    settleMap();
    step("06_long_press");
    const MapPoint pressedNow = geo->getFramePointFromLatlon(pressed);
    EXPECT_NEAR(60, pressedNow.x, 2);
    EXPECT_NEAR(110, pressedNow.y, 2);
    ASSERT_TRUE(w.map->locationPinInfoViewShowing);
    EXPECT_EQ("公园附近", w.map->locationPinInfoView()->nameLabel()->text);
    EXPECT_TRUE(w.context->isLongPress);
    EXPECT_FALSE(w.map->locationPinInfoView()->reverseLocatePoiRequest()) << "a long press looks nothing up";
    expectPins("long-press pin");

    // 查路线: the route-type sheet gets the place.
    ASSERT_TRUE(w.driver.tap(*w.map->locationPinInfoView()->searchTrafficButton()));
    ASSERT_TRUE(w.context->trafficTypeView()->destination);
    EXPECT_NEAR(pressed.x, w.context->trafficTypeView()->destination->longitude, 1e-3);
    step("07_route_sheet");
    EXPECT_EQ((std::vector<std::string>{"EBG", "DAN", "DAP"}), since(records, mark));
    w.context->trafficTypeView()->hidden = true;

    // Tool suite, distance tool, three taps on the map, undo, back: the bubble comes back.
    mark = records.size();
    ASSERT_TRUE(w.driver.tap(*w.map->toolSuitButton()));
    w.driver.advance(0.5);
    ASSERT_TRUE(w.map->toolSuitView()->isShowing());
    step("08_tool_suite");
    auto* segments = toolSegments();
    ASSERT_TRUE(segments);
    ASSERT_TRUE(w.driver.tap(*segments->buttonArray()[2]));
    w.driver.settle(1);
    auto measuring = std::dynamic_pointer_cast<DistanceMeasuringController>(w.navigation()->topViewController());
    ASSERT_TRUE(measuring);
    EXPECT_FALSE(w.map->locationPinInfoViewShowing);
    for (kit::Point p : {kit::Point{100, 300}, kit::Point{220, 300}, kit::Point{220, 200}}) {
        ASSERT_TRUE(w.driver.tap(p));
        w.driver.advance(0.5);
    }
    settleMap();
    step("09_measuring");
    EXPECT_EQ(3u, measuring->mapPins().count());
    ASSERT_TRUE(w.context->mapTip()->mapTipView()->attributedLabel());
    const std::string path = w.context->mapTip()->mapTipView()->attributedLabel()->attributedText().text();
    EXPECT_NE(std::string::npos, path.find("米")) << path;
    expectPins("measuring");
    ASSERT_TRUE(w.driver.tapText("撤销")) << w.driver.dump();
    EXPECT_EQ(2u, measuring->mapPins().count());
    w.navigation()->popViewController(false);
    w.driver.settle(1);
    settleMap();
    step("10_measuring_closed");
    EXPECT_TRUE(w.map->locationPinInfoViewShowing) << "the long-press bubble is back";
    EXPECT_EQ((std::vector<std::string>{"EBI", "EBK", "EJ", "EJA", "EJA", "EJA", "EJB", "EJD"}), since(records, mark));

    // A tap on a place's label: the bubble takes the label's name and looks the place up on the
    // search server; the place of the answer offers its details.
    mark = records.size();
    // 海心塔, near the left edge: the map pans it into the margin box before the bubble opens.
    const MapPoint labelled = geo->getFramePointFromLatlon(samplePlace(0, 1, 150, 40));
    ASSERT_TRUE(w.driver.tap({labelled.x, labelled.y}));
    w.driver.advance(2.0);
    w.driver.settle(1);
    settleMap();
    step("11_label");
    ASSERT_NO_FATAL_FAILURE(testing_support::expectLabelLookedUp(*w.map, search, "海心塔", "tower-1"));
    EXPECT_EQ((std::vector<std::string>{"DAK"}), since(records, mark));

    // A place results map with three places of the sample city; the strip swiped to the last.
    mark = records.size();
    std::vector<std::shared_ptr<Poi>> pois;
    const MapPoint places[] = {samplePlace(0, 1, 64, 100), samplePlace(1, 1, 150, 40), samplePlace(2, 2, 140, 150)};
    for (int i = 0; i < 3; ++i) {
        auto poi = std::make_shared<Poi>();
        poi->name = "地点" + std::to_string(i + 1);
        poi->location = {places[i].x, places[i].y};
        poi->uuid = "p" + std::to_string(i);
        pois.push_back(poi);
    }
    auto results = PoiResultOnMapController::initWithResultArray(pois, 0, true, 0, nullptr, false);
    w.navigation()->pushViewController(results, false);
    w.driver.settle(1);
    settleMap();
    step("11_results");
    ASSERT_EQ(3u, w.map->getMapPinOverlay()->mapPins().count());
    expectPins("results");
    auto strip = results->pinInfosScrollView();
    {
        // The strip ends on screen, and its lowest buttons take touches.
        const kit::Rect r = strip->convertRectTo(strip->bounds(), nullptr);
        EXPECT_LE(r.maxY(), w.driver.window().bounds().maxY());
        kit::View* hit = w.driver.window().hitTest({r.midX(), r.maxY() - 2});
        EXPECT_TRUE(hit && (hit == strip.get() || hit->isDescendantOf(strip.get())));
    }
    for (int page = 1; page <= 2; ++page) {  // two swipes to the left, each turning one page
        w.driver.swipe(*strip, kit::SwipeDirection::Left);
        w.driver.advance(1.0);
        EXPECT_EQ(page, results->currentPageIndex);
    }
    EXPECT_EQ((std::vector<std::string>{"SD"}), since(records, mark)) << "the place map records no paging codes";
    w.driver.advance(2.5);
    w.driver.settle(1);
    settleMap();
    step("12_results_swiped");
    const MapPoint centre = geo->getCenterLatlon();
    EXPECT_NEAR(places[2].x, centre.x, 1e-4);
    EXPECT_NEAR(places[2].y, centre.y, 1e-4);
    for (const auto& pin : results->resultOnMapView()->mapPins().pins)
        EXPECT_EQ(w.context->skin()->getImage(pin->tag == 2 ? "placePoiImage" : "poiImage"), pin->image);
    expectPins("results swiped");
    expectSampleAreas("results swiped");
    w.navigation()->popToRootViewController(false);
    w.driver.settle(1);
    EXPECT_EQ((std::vector<std::string>{"SD", "SDF"}), since(records, mark));

    // The compass with a heading of 90 degrees.
    mark = records.size();
    ASSERT_TRUE(w.driver.tap(*w.map->toolSuitButton()));
    w.driver.advance(0.5);
    ASSERT_TRUE(w.driver.tap(*toolSegments()->buttonArray()[3]));
    w.driver.settle(1);
    auto compass = std::dynamic_pointer_cast<MagneticNeedleController>(w.navigation()->topViewController());
    ASSERT_TRUE(compass);
    kit::Heading heading;
    heading.magneticHeading = 90;
    heading.headingAccuracy = 5;
    w.location->deliverHeading(heading);
    w.driver.settle(1);
    step("13_compass");
    EXPECT_NEAR(-M_PI / 2, compass->magneticNeedleView()->direction, 1e-3);
    w.navigation()->popViewController(false);
    w.driver.settle(1);

    // The capture: the map's picture with the watermark in its bottom-right corner.
    {  // the pictures go with the block
        ASSERT_TRUE(w.driver.tap(*w.map->toolSuitButton()));
        w.driver.advance(0.5);
        ASSERT_TRUE(w.driver.tap(*toolSegments()->buttonArray()[1]));
        w.driver.settle(1);
        auto snatch = std::dynamic_pointer_cast<SnatchScreenController>(w.navigation()->topViewController());
        ASSERT_TRUE(snatch && snatch->bgImage);
        step("14_capture");
        snatch->bgImage->writePng((outDir / "14_capture_image.png").string());
        EXPECT_EQ((std::vector<std::string>{"EBI", "EBL", "EK", "EKB", "EBI", "EBJ", "EI"}), since(records, mark));
        EXPECT_TRUE(w.map->getCaptureMapViewImage()) << "a second capture, with no frame between, reads the map back too";
        auto mark2 = w.context->skin()->getImage("shuiYinImage");
        ASSERT_TRUE(mark2);
        const auto& capture = *snatch->bgImage;
        const float f = geo->displaySizeToFrameSizeFactor();
        const int cw = capture.pixelWidth(), ch = capture.pixelHeight();
        const float left = cw - (mark2->size().width + 12) * f, top = ch - (mark2->size().height + 12) * f;
        // Over the map's own read-back, the watermark's pixels are blended in at its corner.
        auto bare = geo->captureView();
        ASSERT_TRUE(bare);
        int matched = 0, marked = 0;
        for (int y = 0; y < mark2->pixelHeight(); y += 2) {
            for (int x = 0; x < mark2->pixelWidth(); x += 2) {
                const kit::Color own = mark2->colorAt(x, y);
                if (own.a < 0.1f) continue;
                ++marked;
                const int px = static_cast<int>(left + (x + 0.5f) * mark2->size().width * f / mark2->pixelWidth());
                const int py = static_cast<int>(top + (y + 0.5f) * mark2->size().height * f / mark2->pixelHeight());
                const kit::Color under = bare->colorAt(px, py);
                const kit::Color blended{own.r * own.a + under.r * (1 - own.a), own.g * own.a + under.g * (1 - own.a),
                                         own.b * own.a + under.b * (1 - own.a), 1};
                matched += near(capture.colorAt(px, py), blended, 0.08f);
            }
        }
        ASSERT_GT(marked, 0);
        EXPECT_GT(matched, marked * 9 / 10) << "the watermark in the corner";
    }

    // Back on the map, a slow drag by touch: the moved-off notifications carry the steps in
    // points, the finger's own distance.
    w.navigation()->popToRootViewController(false);
    w.driver.settle(1);
    kit::Size moved{};
    auto steps = kit::NotificationCenter::defaultCenter().addObserver(MapView::kMovedOff, [&](const kit::Notification& n) {
        if (const kit::Size* step = n.object.size()) moved = {moved.width + step->width, moved.height + step->height};
    });
    w.driver.drag({200, 300}, {240, 260}, 8, 1.0);
    steps.reset();
    EXPECT_NEAR(40, moved.width, 2);
    EXPECT_NEAR(-40, moved.height, 2);
    settleMap();
    step("15_dragged");

    // The whole process's peak, the GL driver's code and buffers (more than half of it) and the
    // test framework included; it comes at the capture. Recorded; the check catches extra
    // screen-sized pictures on the capture path or freed large blocks staying resident again,
    // which took this run to 180 MB, and frames piling up in the driver, which took it past 240.
    const long peak = peakResidentKb();
    ASSERT_GT(peak, 0);
    RecordProperty("peak_resident_kB", static_cast<int>(peak));
    // The sanitizer's shadow memory and quarantine say nothing here (GCC and clang name it apart).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVRA_UNDER_ASAN 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(KOVRA_UNDER_ASAN)
    EXPECT_LT(peak, 170 * 1024) << "peak resident " << peak / 1024 << " MB";
#endif
}

}  // namespace
