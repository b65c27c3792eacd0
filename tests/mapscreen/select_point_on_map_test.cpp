// Point selection: captions by type, the zoom to 15 and the map put back, confirm, the hint.
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/mapview/select_point_on_map_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Keeps every name the screen hands back, in order, and only the latest location, so the test can
// require exactly one callback per confirm.
struct Receiver : SelectPointOnMapViewDelegate {
    void didSelectPinViewText(const std::string& name, MapPoint location) override {
        names.push_back(name);
        where = location;
    }
    std::vector<std::string> names;
    MapPoint where{};
};

TEST(SelectPointOnMap, CaptionsHintZoomConfirmAndRestore) {
    // Each case pairs the type value given to the screen with the caption that screen must show
    // for it.
    struct Case {
        int type;
        const char* caption;
    } cases[] = {{0, "选择起点"}, {1, "选择终点"}, {5, "确定地点"}};
    for (const auto& c : cases) {
        // A fresh world per case, so the zoom and centre one case leaves behind never reach the
        // next.
        MapScreenWorld::Setup s;
        s.withScreens = true;
        s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}};
        MapScreenWorld w(s);
        w.showRoot();
        // A known centre and zoom 12 before the push let the test see the screen raise the zoom to
        // 15 and later put both back.
        w.engine->center = {113.30f, 23.12f};
        w.engine->zoom = 12;
        auto receiver = std::make_shared<Receiver>();
        auto screen = std::make_shared<SelectPointOnMapView>(receiver, c.type);
        w.navigation()->pushViewController(screen, false);
        w.driver.settle(0.5);
        EXPECT_EQ(c.caption, screen->captionLabel()->text);
        EXPECT_EQ(15, w.engine->zoom);
        EXPECT_TRUE(screen->longPressTipImageView()->superview());
        // A long press while picking must not open the usual pin bubble.
        w.map->handleLongPressed(w.engine->getCenterLatlon());
        EXPECT_FALSE(w.map->locationPinInfoViewShowing) << "no bubble while picking";
        // After 3 s of virtual time the long-press hint is expected to have left the view tree.
        w.driver.advance(3.0);
        EXPECT_FALSE(screen->longPressTipImageView()->superview());
        screen->confirmButtonClicked();
        ASSERT_EQ(1u, receiver->names.size());
        EXPECT_FALSE(receiver->names[0].empty());
        EXPECT_NEAR(113.30, receiver->where.x, 1e-4);
        // Moving the centre after confirming makes the check after the pop prove that the centre
        // is restored, not merely left where it was.
        w.engine->center = {113.40f, 23.20f};
        w.navigation()->popViewController(false);
        w.driver.settle(0.5);
        EXPECT_EQ(12, w.engine->zoom) << "the map is put back";
        EXPECT_NEAR(113.30, w.engine->center.x, 1e-4);
        EXPECT_FALSE(w.map->gpsButton()->hidden);
    }
}

}  // namespace
