/*
 * Drives the location service through a scripted location provider and checks what reaches the
 * observers, the help alerts, the position reporter, nearby searches and the search history. Each
 * test builds an application context over a temporary Documents folder with a fixed clock. start()
 * creates the context and then registers one Recorder as both the location observer and the
 * city-change observer. The provider's deliver calls return whether anyone received the event.
 * Tests that loop over cases reset the context at the end of each pass, so the next start() begins
 * again.
 */
#include "context/location_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "context/kovra_map_init.h"
#include "app/location_info_sender.h"
#include "context/net_state.h"
#include "context/soft_setting_config.h"
#include "kit/base/date.h"
#include "kit/base/paths.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/net/reachability.h"
#include "kit/runloop/notification_center.h"
#include "protocol/user_behavior_request.h"
#include "search/stores/history_word_array.h"
#include "protocol/records/place_object.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::TempDir;
using testing_support::UiDriver;

// Fixed clock value in seconds. SetUp makes it the current time, and fix timestamps are set
// relative to it to test the age limits.
constexpr double kNow = 1418261400;

// Observer that records every callback, so tests can count updates, failures, headings and city
// changes.
struct Recorder : LocationEventHandleProtocol {
    std::vector<MapPoint> updates;
    int failures = 0;
    std::vector<double> directions;
    int cityChanges = 0;
    void handleLocationUpdateEvent(MapPoint p) override { updates.push_back(p); }
    void handleLocationFailEvent() override { ++failures; }
    void updateDirection(double d) override { directions.push_back(d); }
    void handleChangeCityEvent() override { ++cityChanges; }
};

// Builds a provider fix at the given position. Accuracy defaults to 30 and the timestamp to kNow,
// so a default fix is usable and current.
kit::LocationFix fixAt(double lat, double lon, double accuracy = 30, double timestamp = kNow) {
    kit::LocationFix f;
    f.latitude = lat;
    f.longitude = lon;
    f.horizontalAccuracy = accuracy;
    f.timestamp = timestamp;
    return f;
}

class LocationServiceTest : public ::testing::Test {
protected:
    // Each test gets its own Documents folder and resource path. The clock reads the fixture's
    // now, so a test can move time by changing now.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        kit::Date::setClock([this] { return now; });
    }
    // The context is destroyed before the global clock, paths and shared reachability state are
    // restored, while the globals it was built with are still in place. Resetting them keeps one
    // test's settings out of the next.
    void TearDown() override {
        context.reset();
        kit::Date::setClock(nullptr);
        kit::Paths::reset();
        kit::Reachability::shared().reset();
    }
    // The first start of the application is a first setup; later ones are ordinary starts.
    KovraMapInit& start(bool firstSetup = false, bool withMap = false) {
        KovraMapInit::Options o;
        o.withMap = withMap;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        // With the settings file gone, the next context sees a first setup.
        std::filesystem::remove(docs / SoftSettingConfig::kFileName);
        // For an ordinary start, a warm-up context is built and destroyed first so the settings
        // file exists again. Only the context the test keeps is given the scripted provider.
        if (!firstSetup) KovraMapInit warmUp(o);
        o.locationProvider = provider;
        context = std::make_unique<KovraMapInit>(o);
        // Observers are registered on the class after the context exists.
        LocationManager::addLocationUpdateAndFailObserverAndUpdateDirection(recorder);
        LocationManager::addChangeCityObserver(recorder);
        return *context;
    }
    // Valid only between start() and context.reset().
    LocationManager& manager() { return *context->locationManager(); }

    UiDriver ui;
    TempDir docs;
    double now = kNow;
    // Kept across restarts, so tests script fixes and read the provider's state whichever context
    // is current.
    std::shared_ptr<kit::ScriptedLocationProvider> provider =
        std::make_shared<kit::ScriptedLocationProvider>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<KovraMapInit> context;
};

TEST_F(LocationServiceTest, StartsTheProviderAsTheServiceWantsIt) {
    start();
    // After start, the provider updates position and heading with the filters the service asks
    // for: 10 for distance and 2 for heading.
    EXPECT_TRUE(provider->isUpdating());
    EXPECT_TRUE(provider->isUpdatingHeading());
    EXPECT_DOUBLE_EQ(provider->distanceFilter(), 10.0);
    EXPECT_DOUBLE_EQ(provider->headingFilter(), 2.0);
    // Before any fix or failure the location is (-1, -1), and a help alert is still due.
    EXPECT_EQ(manager().location().x, -1);
    EXPECT_EQ(manager().location().y, -1);
    EXPECT_TRUE(manager().shouldAlert());
    // start() defaults to an ordinary start, so no first setup is reported.
    EXPECT_FALSE(manager().firstSetUp());
}

TEST_F(LocationServiceTest, OnlyUsableNewAndRecentFixesAreTaken) {
    // An accuracy of -1 or an impossible latitude is refused. A fix 300.9 s old is taken, while
    // 301 s old or 301 s ahead is refused. A zero timestamp counts as no time stamp and is taken.
    struct Case {
        const char* name;
        kit::LocationFix fix;
        bool taken;
    } cases[] = {
        {"accuracy marked invalid", fixAt(39.9, 116.4, -1), false},
        {"latitude not a number", fixAt(NAN, 116.4), false},
        {"latitude beyond the pole", fixAt(91, 116.4), false},
        {"300.9 s old", fixAt(39.9, 116.4, 30, kNow - 300.9), true},
        {"301 s old", fixAt(39.9, 116.4, 30, kNow - 301), false},
        {"301 s in the future", fixAt(39.9, 116.4, 30, kNow + 301), false},
        {"no time stamp", fixAt(39.9, 116.4, 30, 0), true},
    };
    // Each case gets a fresh context, so an earlier accepted fix at the same position cannot make
    // this one look like a repeat.
    for (const Case& c : cases) {
        start();
        recorder->updates.clear();
        // deliverFix is true in every case, so a refused fix did reach the service and was dropped
        // there.
        EXPECT_TRUE(provider->deliverFix(c.fix)) << c.name;
        EXPECT_EQ(recorder->updates.size(), c.taken ? 1u : 0u) << c.name;
        // Without a map engine an accepted fix has no datum position: (0, 0).
        EXPECT_EQ(manager().location().x, c.taken ? 0 : -1) << c.name;
        if (c.taken) {
            // A taken fix's accuracy becomes the manager's horizontalAccuracy.
            EXPECT_DOUBLE_EQ(manager().horizontalAccuracy(), 30) << c.name;
        }
        context.reset();
    }
}

TEST_F(LocationServiceTest, TheSamePositionTwicePostsOnce) {
    start();
    provider->deliverFix(fixAt(39.9, 116.4, 30));
    // The same coordinates with a better accuracy give no second post, and the stored accuracy
    // stays 30. A repeated position is therefore dropped before anything is updated.
    provider->deliverFix(fixAt(39.9, 116.4, 10));
    EXPECT_EQ(recorder->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(manager().horizontalAccuracy(), 30);
    // A change of 0.0001 degrees of latitude is enough to post again.
    provider->deliverFix(fixAt(39.9001, 116.4, 10));
    EXPECT_EQ(recorder->updates.size(), 2u);
}

TEST_F(LocationServiceTest, TheFirstFixIsConvertedRecordedAndMovesTheMapInTheSelectedCity) {
    KovraMapInit& c = start(false, true);
    ASSERT_TRUE(c.mapEngine());
    MapEngine& engine = *c.mapEngine();
    // MapPoint holds longitude in x and latitude in y. The engine's conversion gives the datum
    // point the service is expected to post.
    MapPoint raw{116.4f, 39.9f};
    MapPoint datum = engine.lonlat2TransformLonlat(raw);

    provider->deliverFix(fixAt(39.9, 116.4));
    ASSERT_EQ(recorder->updates.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->updates[0].x, datum.x);
    EXPECT_FLOAT_EQ(recorder->updates[0].y, datum.y);
    EXPECT_TRUE(manager().firstLocateSuccess());
    // The behaviour record for the first fix holds the city id and the converted x and y,
    // formatted with %d and %f.
    char expected[96];
    std::snprintf(expected, sizeof expected, "定位成功-%d-%f-%f", engine.getCityIdFromLonLat(datum),
                  datum.x, datum.y);
    EXPECT_NE(c.userBehaviorRequest()->recordStr().find(expected), std::string::npos);

    // Only the first fix is recorded.
    provider->deliverFix(fixAt(39.95, 116.45));
    // Searching again from one past the first match finds no second record entry.
    EXPECT_EQ(c.userBehaviorRequest()->recordStr().find("定位成功", 1 + c.userBehaviorRequest()->recordStr().find("定位成功")),
              std::string::npos);
}

TEST_F(LocationServiceTest, AHeadingIsPostedWhenItChangesOrIsUncertain) {
    start();
    kit::Heading h;
    h.magneticHeading = 90;
    h.headingAccuracy = 5;
    // The first heading is posted. The identical one with accuracy 5 is not. The same heading with
    // accuracy -1 is posted again, which gives two entries.
    provider->deliverHeading(h);
    provider->deliverHeading(h);
    h.headingAccuracy = -1;
    provider->deliverHeading(h);
    ASSERT_EQ(recorder->directions.size(), 2u);
    // A magnetic heading of 90 degrees comes out as -π/2, both in the observer and in the
    // manager's direction().
    EXPECT_DOUBLE_EQ(recorder->directions[0], -M_PI / 2);
    EXPECT_DOUBLE_EQ(manager().direction(), -M_PI / 2);
}

TEST_F(LocationServiceTest, TheHelpAlertShowsOncePerRequestAndNeverOverOtherScreens) {
    // Only the ordinary start opened with method 1 and no system screen showing brings up the help
    // alert. Method 3, a showing third view or a first setup each keep it hidden.
    struct Case {
        const char* name;
        bool firstSetup;
        unsigned openMethods;
        bool thirdView;
        bool shown;
    } cases[] = {
        {"ordinary start", false, 1, false, true},
        {"opened from a shared place", false, 3, false, false},
        {"system screen showing", false, 1, true, false},
        {"first setup", true, 1, false, false},
    };
    for (const Case& c : cases) {
        KovraMapInit& k = start(c.firstSetup);
        // These are set after start but before the failure arrives, and the failure is where the
        // alert is decided.
        k.openMethods = c.openMethods;
        k.thirdViewIsShowing = c.thirdView;
        EXPECT_TRUE(provider->deliverFailure(kit::LocationErrorCode::Denied)) << c.name;
        EXPECT_EQ(recorder->failures, 1) << c.name;
        // A failure moves the location x from -1 to 0.
        EXPECT_EQ(manager().location().x, 0) << c.name;
        EXPECT_EQ(manager().locationHelp()->isVisible(), c.shown) << c.name;
        // The first failure clears shouldAlert whether or not the alert was shown.
        EXPECT_FALSE(manager().shouldAlert()) << c.name;
        // A second failure shows nothing new.
        if (c.shown) ui.tapAlertButton(0);
        // A Network failure after the first one is still counted, but it brings no new help alert.
        provider->deliverFailure(kit::LocationErrorCode::Network);
        EXPECT_FALSE(manager().locationHelp()->isVisible()) << c.name;
        // Heading failures are not location failures.
        provider->deliverFailure(kit::LocationErrorCode::HeadingFailure);
        // Two counted failures: Denied and Network.
        EXPECT_EQ(recorder->failures, 2) << c.name;
        context.reset();
        // Lets the UI work left by the destroyed context finish before the next pass starts.
        ui.settle();
        // The recorder outlives the contexts, so its count is reset by hand.
        recorder->failures = 0;
    }
}

TEST_F(LocationServiceTest, TheHelpAlertPutsTheAlertsItCoveredBack) {
    KovraMapInit& k = start();
    // An alert shown before the failure is hidden while the help alert is up.
    auto other = AuxiliaryFunc::showOkAlertViewWithMessage("other");
    provider->deliverFailure(kit::LocationErrorCode::Denied);
    ui.settle();
    EXPECT_FALSE(other->isVisible());
    ASSERT_TRUE(manager().locationHelp()->isVisible());

    EXPECT_TRUE(ui.tapAlertButton(0));  // "iKnow"
    ui.settle();
    // Once the help alert closes, the covered alert is visible again and is the only entry in the
    // context's alert list.
    EXPECT_TRUE(other->isVisible());
    ASSERT_EQ(k.alertViewArray().size(), 1u);
    EXPECT_EQ(k.alertViewArray()[0].lock(), other);
}

TEST_F(LocationServiceTest, AtAFirstSetupIKnowLeadsToTheCityChoice) {
    for (unsigned openMethods : {1u, 3u}) {
        KovraMapInit& k = start(true);
        // shouldAlert is forced back on so that the help alert appears even at a first setup,
        // where it would otherwise stay hidden.
        manager().setShouldAlert(true);
        provider->deliverFailure(kit::LocationErrorCode::Denied);
        ASSERT_TRUE(manager().locationHelp()->isVisible());
        // openMethods changes only after the help alert is up, so it affects what iKnow leads to,
        // not whether help shows.
        k.openMethods = openMethods;
        EXPECT_TRUE(ui.tapAlertButton(0));
        ui.settle();
        EXPECT_FALSE(manager().firstSetUp());
        // With method 3, iKnow ends the first setup without the location-fail alert. With method 1
        // that alert opens and is the one listed alert.
        EXPECT_EQ(manager().locationFailAlert()->isVisible(), openMethods != 3) << openMethods;
        EXPECT_EQ(k.alertViewArray().size(), openMethods != 3 ? 1u : 0u);
        context.reset();
        ui.settle();
    }
}

TEST_F(LocationServiceTest, HelpDismissesEveryOverlay) {
    KovraMapInit& k = start();
    auto overlay = std::make_shared<kit::View>(kit::Rect(0, 0, 5, 5));
    ui.window().addSubview(overlay);
    // The overlay is both in the window and in the context's full-screen list.
    k.fullScreenViewArray().push_back(overlay);
    provider->deliverFailure(kit::LocationErrorCode::Denied);
    EXPECT_TRUE(ui.tapAlertButton(1));  // "帮助"
    ui.settle();
    // Help takes the overlay out of the window and empties both the full-screen list and the alert
    // list.
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(k.fullScreenViewArray().empty());
    EXPECT_TRUE(k.alertViewArray().empty());
}

TEST_F(LocationServiceTest, BackgroundStopsAndDismissesForegroundRestarts) {
    KovraMapInit& k = start();
    provider->deliverFix(fixAt(39.9, 116.4));
    // Entering background stops position and heading updates and drops the provider handle. It
    // also resets the location to -1 and the coordinate to 0.
    manager().setStateForAppEnterBackground();
    ui.settle();
    EXPECT_FALSE(provider->isUpdating());
    EXPECT_FALSE(provider->isUpdatingHeading());
    EXPECT_FALSE(manager().locationManager());
    EXPECT_EQ(manager().location().x, -1);
    EXPECT_EQ(manager().coordinate().latitude, 0);
    // The help alert came up with the stop and went with the background handling.
    EXPECT_FALSE(manager().shouldAlert());
    EXPECT_FALSE(manager().locationHelp()->isVisible());
    EXPECT_TRUE(k.alertViewArray().empty());
    // Stopped: fixes reach nobody.
    EXPECT_FALSE(provider->deliverFix(fixAt(39.8, 116.3)));

    int starts = provider->starts();
    manager().setStateForAppEnterForeground();
    // Returning to the foreground starts the provider once more. The location stays at -1 until a
    // new fix arrives.
    EXPECT_EQ(provider->starts(), starts + 1);
    EXPECT_TRUE(provider->isUpdating());
    EXPECT_EQ(manager().location().x, -1);
}

TEST_F(LocationServiceTest, ServicesSwitchedOffFailAtOnce) {
    // With location services off before start, the service fails at once: location x becomes 0 and
    // help shows without any delivered failure.
    provider->setServicesEnabled(false);
    start();
    EXPECT_EQ(manager().location().x, 0);
    EXPECT_TRUE(manager().locationHelp()->isVisible());
}

TEST_F(LocationServiceTest, ChangeCityObserversAreNeverCalled) {
    start();
    // Neither a fix nor a failure calls handleChangeCityEvent.
    provider->deliverFix(fixAt(39.9, 116.4));
    provider->deliverFailure(kit::LocationErrorCode::Denied);
    EXPECT_EQ(recorder->cityChanges, 0);
}

// A point the given distance north of the start (metres on the ellipsoid).
MapPoint northOf(MapPoint from, double metres) {
    // Bisects a latitude offset in [0, 1] degrees until the geodesic distance along the meridian
    // matches the metres asked for. The 60 halvings shrink the interval far below float precision.
    // A distance beyond one degree of latitude leaves the result at the upper bound.
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        double d = kit::geodesicDistance(from.y, from.x, from.y + mid, from.x);
        (d < metres ? lo : hi) = mid;
    }
    return MapPoint{from.x, static_cast<float>(from.y + (lo + hi) / 2)};
}

TEST_F(LocationServiceTest, PositionReportsOnlyForMovesBetween500MetresAnd5Kilometres) {
    start();
    LocationInfoSender& sender = *context->locationInfoSender();
    MapPoint a{116.4f, 39.9f};
    sender.handleLocationUpdateEvent(a);  // the first position never reports
    EXPECT_EQ(sender.reportsSent(), 0);
    struct Step {
        double metres;
        int reports;
    } steps[] = {{499, 0}, {5200, 0}, {520, 1}};
    MapPoint at = a;
    for (const Step& s : steps) {
        at = northOf(at, s.metres);
        sender.handleLocationUpdateEvent(at);
        EXPECT_EQ(sender.reportsSent(), s.reports) << s.metres;
    }
    // A failure resets the sender's previous coordinate to -1. The next position is then treated
    // like a first one, and the 600 m move sends no report.
    sender.handleLocationFailEvent();
    EXPECT_EQ(sender.prevCoordinate().x, -1);
    sender.handleLocationUpdateEvent(northOf(at, 600));
    EXPECT_EQ(sender.reportsSent(), 1);
}

TEST(LocationReportText, TimePositionAndAccuracy) {
    const char* tz = std::getenv("TZ");
    std::string saved = tz ? tz : "";
    // Pins the POSIX time zone to eight hours east of UTC, so the formatted local time does not
    // depend on the machine.
    setenv("TZ", "CST-8", 1);
    tzset();
    // The text is local time, then longitude and latitude with six decimals, then accuracy with
    // one decimal: 65.04 prints as 65.0.
    EXPECT_EQ(LocationInfoSender::lipText(kit::Date{kNow}, MapPoint{116.5f, 39.75f}, 65.04),
              "2014-12-11:09:30:00,116.500000,39.750000,65.0");
    // Restores the caller's TZ, or removes it if it was unset, so later tests see the original
    // zone.
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(NetStateTest, FollowsTheMonitor) {
    NetState state;
    // After reset, the shared monitor reports reachable over Wi-Fi. NetState reads it live, so
    // each setter shows at once.
    kit::Reachability::shared().reset();
    EXPECT_TRUE(state.isReachable());
    EXPECT_TRUE(state.isReachableViaWiFi());
    kit::Reachability::shared().setViaWiFi(false);
    EXPECT_TRUE(state.isReachable());
    EXPECT_FALSE(state.isReachableViaWiFi());
    // Clearing reachability makes isReachable false on top of the Wi-Fi flag already being false.
    kit::Reachability::shared().setReachable(false);
    EXPECT_FALSE(state.isReachable());
    kit::Reachability::shared().reset();
}

}  // namespace

namespace {

// Tile engine whose centre, zoom and frame point for any coordinate are plain fields the test
// sets. It counts map moves and returns other conversions unchanged.
struct FakeTiles : MapTileEngine {
    MapPoint centre{113.3f, 23.2f}, frame{100, 100};
    float zoom = 12;
    int moves = 0;
    MapPoint getCenterLatlon() override { return centre; }
    void moveMapToLocation(MapPoint) override { ++moves; }
    void moveMapToLocation(MapPoint, float) override { ++moves; }
    void panToLocation(MapPoint) override {}
    void panToLocation(MapPoint, std::shared_ptr<Command>) override {}
    void panToLocation(MapPoint, double, std::function<void()>) override {}
    void zoomIn() override {}
    void zoomOut() override {}
    void zoomToLevel(float) override {}
    void refreshMapToZoomLevel(float) override {}
    MapPoint getActualPointFromLatlon(MapPoint p) override { return p; }
    MapPoint getLatlonFromActualPoint(MapPoint p) override { return p; }
    MapPoint getFramePointFromLatlon(MapPoint) override { return frame; }
    MapPoint getLatlonFromFramePoint(MapPoint p) override { return p; }
    float getZoomLevel() override { return zoom; }
    void clearTileImageCache() override {}
    std::shared_ptr<kit::Image> captureView() override { return nullptr; }
    float getScopeZoomLevelWithOffset(float, MapPoint, MapPoint) override { return 12; }
};

TEST_F(LocationServiceTest, NearbySearchesStartAtTheUserOnlyWhenTheMapShowsThemClosely) {
    KovraMapInit& c = start(false, true);
    auto tiles = std::make_shared<FakeTiles>();
    // Swapping in the fake tile engine lets each case choose the zoom and where the user's
    // position falls on screen.
    c.mapEngine()->tileEngine = tiles;
    auto name = [](const std::shared_ptr<PlaceObject>& p) { return p->name; };

    // Before a fix: the map centre.
    auto place = AuxiliaryFunc::getCurrentSearchPlaceObject();
    // Type 2 is the map-centre search: it is named mapCenter and placed at the tile engine's
    // centre longitude of 113.3.
    EXPECT_EQ(place->poiSearchType, 2);
    EXPECT_EQ(name(place), AuxiliaryFunc::languageText("mapCenter"));
    EXPECT_FLOAT_EQ(static_cast<float>(place->longitude), 113.3f);

    provider->deliverFix(fixAt(39.9, 116.4));
    struct Case {
        float zoom;
        MapPoint frame;
        int type;
    } cases[] = {
        {12, {100, 100}, 1},  // 1000 m on the scale bar
        {11, {100, 100}, 2},  // 2000 m
        {12, {0, 100}, 2},    // on the screen's edge
        {12, {100, c.screenHeight()}, 2},
    };
    // Type 1 needs zoom 12 with the user's frame point on screen. Zoom 11, x at 0 or y at the
    // screen height each fall back to type 2.
    for (const Case& k : cases) {
        tiles->zoom = k.zoom;
        tiles->frame = k.frame;
        place = AuxiliaryFunc::getCurrentSearchPlaceObject();
        EXPECT_EQ(place->poiSearchType, k.type) << k.zoom << " " << k.frame.x << "," << k.frame.y;
    }
    // Back to the type 1 setup: the place is named myPosition and sits at the manager's location.
    tiles->zoom = 12;
    tiles->frame = {100, 100};
    place = AuxiliaryFunc::getCurrentSearchPlaceObject();
    EXPECT_EQ(name(place), AuxiliaryFunc::languageText("myPosition"));
    EXPECT_FLOAT_EQ(static_cast<float>(place->longitude), manager().location().x);

    // A failure leaves (0, 0): the map centre again.
    provider->deliverFailure(kit::LocationErrorCode::Network);
    EXPECT_EQ(AuxiliaryFunc::getCurrentSearchPlaceObject()->poiSearchType, 2);
}

TEST_F(LocationServiceTest, MyPositionAndThePointStayOutOfTheHistory) {
    KovraMapInit& c = start();
    ASSERT_TRUE(c.historyWord());
    auto words = c.historyWord()->getHistoryWordWithType(1);
    ASSERT_TRUE(words);
    size_t before = words->size();
    // The texts for myPosition and thePoint are dropped, so the type 1 history keeps its size.
    AuxiliaryFunc::addHistoryWordWithString(AuxiliaryFunc::languageText("myPosition"));
    AuxiliaryFunc::addHistoryWordWithString(AuxiliaryFunc::languageText("thePoint"));
    EXPECT_EQ(words->size(), before);
    // An ordinary word with district and point goes to the front, joined by -SPERATOR- and
    // followed by an opening brace.
    AuxiliaryFunc::addHistoryWordWithString("国贸", std::string("朝阳"), kit::Point{116.46f, 39.91f});
    ASSERT_GT(words->size(), before);
    EXPECT_EQ(words->front().rfind("国贸-SPERATOR-朝阳-SPERATOR-{", 0), 0u);
}

TEST_F(LocationServiceTest, AFirstFixOutsideTheSelectedCityNeverMovesTheMap) {
    KovraMapInit& c = start(false, true);
    auto tiles = std::make_shared<FakeTiles>();
    c.mapEngine()->tileEngine = tiles;
    // A city name that matches nothing, so the first fix lies outside the selected city.
    c.setSelectedCity("一个不存在的城市");
    provider->deliverFix(fixAt(39.9, 116.4));
    provider->deliverFix(fixAt(39.95, 116.45));
    // Neither fix moves the map, yet both are posted to observers.
    EXPECT_EQ(tiles->moves, 0);
    EXPECT_EQ(recorder->updates.size(), 2u);
}

}  // namespace
