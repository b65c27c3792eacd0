// The shared map view's location states, bubbles, margin box, zoom buttons and north prompt.
#include <gtest/gtest.h>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Holds the three context flags a case expects after its steps; the table also requires that at
// most one of them is set.
struct Flags {
    bool locating, touch, longPress;
};

// Copies isLocating, isTouch and isLongPress from the context so a case can compare them one by
// one.
Flags flags(const KovraMapInit& c) { return {c.isLocating, c.isTouch, c.isLongPress}; }

// The user actions a case can chain. run performs one of them.
enum Step { kGps, kZoomButton, kPinch, kLongPress, kTapLabel, kDrag };

// Performs one step on the world's map, then advances the driver 2.5 s. The advance lets
// animations and delayed work started by the step finish before the next step or the checks run.
void run(MapScreenWorld& w, Step step) {
    switch (step) {
        case kGps:
            w.map->gpsButtonClicked();
            break;
        case kZoomButton:
            w.map->zoomIn();
            break;
        case kPinch:
            w.map->handleManualZoom();
            break;
        case kLongPress:
            // Presses the geographic point that lies under frame point (160, 240).
            w.map->handleLongPressed(w.engine->getLatlonFromFramePoint({160, 240}));
            break;
        case kTapLabel:
            // Touches the first engine label's location. labels must not be empty, so the world
            // has to push a label before any kTapLabel step.
            w.map->handleLocationTouched(w.engine->labels.front().location);
            break;
        case kDrag:
            w.map->handleMoveBegin();
            break;
    }
    w.driver.advance(2.5);
}

// Each row starts a fresh world and runs its steps. It then checks locationState, the three flags
// and the bubble. The rows show that GPS presses cycle the state 1 → 2 → 1, and that pinching,
// dragging or a long press in state 2 drops the state back to 0.
TEST(MapViewStates, GpsStepsAndWhatLeavesThem) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int state;
        Flags flags;
        bool bubble;
    } cases[] = {
        {"gps follows", {kGps}, 1, {true, false, false}, true},
        {"gps twice: compass", {kGps, kGps}, 2, {true, false, false}, true},
        {"gps thrice: follow again", {kGps, kGps, kGps}, 1, {true, false, false}, true},
        {"zoom button keeps follow and bubble", {kGps, kZoomButton}, 1, {true, false, false}, true},
        {"pinch leaves follow and closes", {kGps, kPinch}, 0, {false, false, false}, false},
        {"long press in compass closes, no pin", {kGps, kGps, kLongPress}, 0, {false, false, false}, false},
        {"long press in common opens its bubble", {kLongPress}, 0, {false, false, true}, true},
        {"label tap in common", {kTapLabel}, 0, {false, true, false}, true},
        {"label tap in compass opens nothing", {kGps, kGps, kTapLabel}, 0, {false, false, false}, false},
        {"drag closes the own-position bubble", {kGps, kDrag}, 0, {false, false, false}, false},
        {"drag keeps a label bubble", {kTapLabel, kDrag}, 0, {false, true, false}, true},
    };
    for (const auto& c : cases) {
        // A new world per case, so no state, pin or bubble carries over from the previous row.
        MapScreenWorld w;
        // A usable fix makes the GPS button act at once. GpsWithoutAUsablePosition covers the case
        // without one.
        w.fix(113.3, 23.1);
        // The label that kTapLabel touches, placed under frame point (150, 250).
        w.engine->labels.push_back({w.engine->getLatlonFromFramePoint({150, 250}), "广州塔"});
        // Starting at zoom 14 lets the zoom ≥ 15 check below prove that a GPS press zoomed in.
        w.engine->zoom = 14;
        for (Step s : c.steps) run(w, s);
        EXPECT_EQ(c.state, w.map->locationState()) << c.name;
        const Flags f = flags(*w.context);
        EXPECT_EQ(c.flags.locating, f.locating) << c.name;
        EXPECT_EQ(c.flags.touch, f.touch) << c.name;
        EXPECT_EQ(c.flags.longPress, f.longPress) << c.name;
        EXPECT_LE(int(f.locating) + int(f.touch) + int(f.longPress), 1) << c.name;
        EXPECT_EQ(c.bubble, w.map->locationPinInfoViewShowing) << c.name;
        // Only rows that begin with a GPS press expect the zoom-in.
        if (c.steps.front() == kGps) {
            EXPECT_GE(w.engine->zoom, 15) << c.name;
        }
    }
}

TEST(MapViewStates, GpsWithoutAUsablePosition) {
    {
        // With no fix, the press shows exactly one alert carrying the configured
        // "cannotGetLocationNow" text, and the state stays 0.
        MapScreenWorld w;  // (-1, -1): no fix yet
        w.map->gpsButtonClicked();
        auto alerts = kit::Application::shared().visibleAlerts();
        ASSERT_EQ(1u, alerts.size());
        // value_or("?") makes a missing key fail the comparison instead of dereferencing an empty
        // optional.
        EXPECT_EQ(w.context->languageConfig()->getConfigStringValueFromKey("cannotGetLocationNow").value_or("?"),
                  alerts[0]->message());
        EXPECT_EQ(0, w.map->locationState());
    }
    {
        MapScreenWorld w;  // (0, 0): after a failure the button waits, then follows the first fix
        // After a network failure the location is (0, 0). The press then waits instead of
        // alerting.
        w.location->deliverFailure(kit::LocationErrorCode::Network);
        int posted = 0;
        // Counts kLocationButtonClicked posts. The count must stay 0 while waiting and become 1
        // only when the fix arrives.
        auto token = kit::NotificationCenter::defaultCenter().addObserver(
            MapView::kLocationButtonClicked, [&](const kit::Notification&) { ++posted; });
        w.map->gpsButtonClicked();
        EXPECT_FALSE(w.map->locatingImageView()->hidden);
        EXPECT_EQ(0, w.map->locationState());
        EXPECT_EQ(0, posted);
        EXPECT_TRUE(kit::Application::shared().visibleAlerts().empty());
        // The first fix finishes the deferred press: the state becomes 1, the notification is
        // posted once and the locating image hides.
        w.fix(113.3, 23.1);
        EXPECT_EQ(1, w.map->locationState());
        EXPECT_EQ(1, posted);
        EXPECT_TRUE(w.map->locatingImageView()->hidden);
    }
}

TEST(MapViewStates, LongPressOutsideTheMarginBoxPansFirst) {
    // The world is reused across both cases, so every case depends on the 460-high application
    // frame checked below.
    kit::DeviceProfile profile;  // 320 x 480: a 320 x 460 application frame
    MapScreenWorld::Setup setup;
    setup.profile = profile;
    MapScreenWorld w(setup);
    ASSERT_EQ(460, w.context->screenHeight());
    struct Case {
        kit::Point pressed, after;
        double panSeconds;
    } cases[] = {{{30, 50}, {60, 110}, 2.0}, {{160, 240}, {160, 240}, 0}};
    for (const auto& c : cases) {
        // Clears the previous case's bubble and pin, because the world is shared between cases.
        w.map->removeLocationPinInfoViewAndMapPoiPin();
        const MapPoint t = w.engine->getLatlonFromFramePoint({c.pressed.x, c.pressed.y});
        const size_t pans = w.engine->pans.size();
        w.map->handleLongPressed(t);
        // In the pan case the bubble waits for the pan. Advancing by the pan's 2.0 s lets it
        // appear.
        if (c.panSeconds > 0) {
            ASSERT_EQ(pans + 1, w.engine->pans.size());
            EXPECT_EQ(c.panSeconds, w.engine->pans.back().duration);
            EXPECT_FALSE(w.map->locationPinInfoViewShowing) << "the pin falls after the pan";
            w.driver.advance(2.0);
        } else {
            EXPECT_EQ(pans, w.engine->pans.size());
        }
        EXPECT_TRUE(w.map->locationPinInfoViewShowing);
        ASSERT_TRUE(w.map->poiPin());
        // Projects the pressed point back to the screen to see where the map left it.
        const MapPoint now = w.engine->getFramePointFromLatlon(t);
        EXPECT_NEAR(c.after.x, now.x, 0.05);
        EXPECT_NEAR(c.after.y, now.y, 0.05);
    }
}

// A missing or "YES" zoomButtonShow setting shows both zoom buttons; "NO" hides them. The check
// button's selected state follows the shown state.
TEST(MapViewStates, ZoomButtonSetting) {
    struct Case {
        std::optional<std::string> setting;
        bool shown;
    } cases[] = {{std::nullopt, true}, {"YES", true}, {"NO", false}};
    for (const auto& c : cases) {
        MapScreenWorld::Setup setup;
        if (c.setting) setup.settings["zoomButtonShow"] = *c.setting;
        MapScreenWorld w(setup);
        // Sets the key to nullopt so that setZoomBtnShow reads an absent setting.
        if (!c.setting) w.context->softSettingConfig()->setValue(std::nullopt, "zoomButtonShow");
        w.map->setZoomBtnShow();
        EXPECT_EQ(!c.shown, w.map->zoomInButton()->hidden) << c.setting.value_or("missing");
        EXPECT_EQ(!c.shown, w.map->zoomOutButton()->hidden);
        EXPECT_EQ(c.shown, w.map->checkButton()->selected());
    }
    // Each checkBoxClicked call toggles the buttons and writes the new state back as "NO" or
    // "YES".
    MapScreenWorld w;
    w.map->checkBoxClicked();
    EXPECT_TRUE(w.map->zoomInButton()->hidden);
    EXPECT_EQ("NO", w.context->softSettingConfig()->getConfigStringValueFromKey("zoomButtonShow"));
    w.map->checkBoxClicked();
    EXPECT_FALSE(w.map->zoomOutButton()->hidden);
    EXPECT_EQ("YES", w.context->softSettingConfig()->getConfigStringValueFromKey("zoomButtonShow"));
}

// Five turns away from north. Only the first three count as a shown prompt, and the count is
// stored as the string "3".
TEST(MapViewStates, NorthPromptAtMostThreeTimes) {
    MapScreenWorld w;
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        w.map->rotateToDirection(0.5);
        if (w.map->enterNonDueNorthImageView()) ++shown;
        // A second rotation while the north button is already showing must not count again.
        w.map->rotateToDirection(0.7);  // already showing the north button: no count
        w.driver.advance(3.0);
        EXPECT_FALSE(w.map->enterNonDueNorthImageView()) << "gone after 3 s";
        // Turning back to 0 hides the north button, so the next loop turn is a fresh entry.
        w.map->rotateToDirection(0);
        EXPECT_TRUE(w.map->pointToNorthButton()->hidden);
    }
    EXPECT_EQ(3, shown);
    EXPECT_EQ("3", w.context->softSettingConfig()->getConfigStringValueFromKey("enterNotDueNorthTimes"));
}

TEST(MapViewStates, BottomBarAndGpsButtonPlaces) {
    MapScreenWorld w;
    // A null view is passed first; the checks below must hold after it.
    w.map->addViewToBottomBarView(nullptr);
    auto bar = std::make_shared<kit::View>(kit::Rect{5, 5, 320, 60});
    w.map->addViewToBottomBarView(bar);
    const float h = w.map->bounds().size.height;
    // Adding a view of frame {5, 5, 320, 60} gives a bar that is 60 high, spans the screen width
    // and sits on the map's bottom edge. The added view is moved to (0, 0) inside the bar.
    EXPECT_EQ((kit::Rect{0, h - 60, w.context->screenWidth(), 60}), w.map->bottomBarView()->frame());
    EXPECT_EQ((kit::Point{0, 0}), bar->frame().origin);
    w.map->hideBottomBarView(false, false);
    const float gh = w.map->gpsButton()->frame().height();
    // The GPS button sits 16 above the bar and the zoom-out group 12 above the GPS button. The
    // scale bar's top-left y is the GPS button's top plus its height, minus 20.
    EXPECT_FLOAT_EQ(h - 60 - gh - 16, w.map->gpsButton()->frame().origin.y);
    EXPECT_FLOAT_EQ(w.map->gpsButton()->frame().origin.y - 12 - w.map->zoomOutParentView()->frame().height(),
                    w.map->zoomOutParentView()->frame().origin.y);
    EXPECT_FLOAT_EQ(w.map->gpsButton()->frame().origin.y + gh - 20, w.engine->scaleTopLeft.y);
}

}  // namespace
