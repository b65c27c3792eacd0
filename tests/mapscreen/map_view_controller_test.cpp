// The root map screen: the borrowed map and bar on push and pop, the first appearance, the
// first-launch education page and guidance.
#include <gtest/gtest.h>

#include <algorithm>

#include "context/soft_setting_config.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "ui/masks/prompt_view.h"
#include "mapscreen/screens/map_view_controller.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Builds a setup with the real screens and the given settings. With no settings, the world's
// defaults apply.
MapScreenWorld::Setup screens(std::map<std::string, std::string> settings = {}) {
    MapScreenWorld::Setup s;
    s.withScreens = true;
    s.settings = std::move(settings);
    return s;
}

// Records when the map view moves between screens, in the order the lifecycle runs.
class Probe : public BaseViewController {
public:
    // The log is held by reference, so entries land in the test's own vector in call order.
    explicit Probe(std::vector<std::string>& log) : log_(log) {}
    // The base lifecycle runs first, so the entry is recorded only after the map has been handed
    // over for this appearance.
    void viewWillAppear(bool animated) override {
        BaseViewController::viewWillAppear(animated);
        log_.push_back("probe will appear");
    }
    void viewDidDisappear(bool animated) override {
        BaseViewController::viewDidDisappear(animated);
        log_.push_back("probe did disappear");
    }
    std::vector<std::string>& log_;
};

TEST(MapViewController, BorrowedMapAndBarMoveOnPushAndPop) {
    MapScreenWorld w(screens({{"firstSetup", "NO"}, {"updateSetup", "NO"}}));
    w.showRoot();
    auto root = w.context->mapViewController();
    auto bar = w.context->navigationBarView();
    // On the root screen the map sits in the root's view, with the bar inside the bottom bar, the
    // clear button hidden and the map at y 0.
    ASSERT_EQ(root->view().get(), w.map->superview());
    EXPECT_TRUE(bar->isDescendantOf(w.map->bottomBarView().get()));
    EXPECT_FALSE(w.map->bottomBarView()->hidden);
    EXPECT_TRUE(w.map->clearButton()->hidden);
    EXPECT_EQ(0, w.map->frame().origin.y);
    std::vector<std::string> log;
    w.navigation()->pushViewController(std::make_shared<Probe>(log), true);
    w.driver.settle(1);
    // Once another screen is on top, the bar is detached, the bottom bar is hidden and the map is
    // shifted 65 points up.
    EXPECT_FALSE(bar->superview()) << "the bar leaves with the map screen";
    EXPECT_TRUE(w.map->bottomBarView()->hidden);
    EXPECT_EQ(-65, w.map->frame().origin.y);
    w.navigation()->popViewController(true);
    w.driver.settle(1);
    // Popping back restores the map's parent, its y of 0 and the bar's place inside the bottom
    // bar.
    EXPECT_EQ(root->view().get(), w.map->superview());
    EXPECT_EQ(0, w.map->frame().origin.y);
    EXPECT_TRUE(bar->isDescendantOf(w.map->bottomBarView().get()));
    // The probe sees exactly one appearance and one disappearance across the push and the pop.
    EXPECT_EQ((std::vector<std::string>{"probe will appear", "probe did disappear"}), log);
}

TEST(MapViewController, FirstAppearanceWithoutAUsablePositionOrCentre) {
    struct Case {
        const char* lon;
        const char* lat;
        bool moves;
    } cases[] = {{"-1", "-1", false}, {"0", "0", false}, {"113.25", "23.1", true}};
    for (const auto& c : cases) {
        // Each case builds a fresh world, so the first-appearance path runs every time.
        MapScreenWorld w(screens({{"mapCenterPointLon", c.lon}, {"mapCenterPointLat", c.lat}, {"zoomLevel", "13"}}));
        // Moves made while the world was built are counted first, so only those caused by showRoot
        // are compared.
        const size_t moves = w.engine->moves.size();
        w.showRoot();
        EXPECT_FALSE(w.context->mapViewController()->firstLoading());
        if (c.moves) {
            ASSERT_EQ(moves + 1, w.engine->moves.size()) << c.lon;
            EXPECT_NEAR(113.25, w.engine->center.x, 1e-4);
            EXPECT_EQ(13, w.engine->zoom);
        } else {
            EXPECT_EQ(moves, w.engine->moves.size()) << "never to (" << c.lon << ", " << c.lat << ")";
        }
    }
}

// A device position known when the screen first appears (the program's --position) wins over
// the saved centre: the map moves there and its city becomes the selected one.
TEST(MapViewController, FirstAppearanceAtAKnownPositionSelectsItsCity) {
    // The saved centre and city are both set, so the expectations can only pass if the known fix
    // takes priority over them.
    MapScreenWorld::Setup s = screens({{"mapCenterPointLon", "113.25"}, {"mapCenterPointLat", "23.1"},
                                       {"searchCityName", "广州"}, {"zoomLevel", "13"}});
    kit::LocationFix fix;
    fix.longitude = 114.06;
    fix.latitude = 22.54;
    fix.horizontalAccuracy = 65;
    s.knownFix = fix;
    MapScreenWorld w(s);
    const MapPoint here = w.context->deviceLocation();
    // The world must have turned the known fix into a valid device location. Without this, the
    // checks below could pass for the wrong reason.
    ASSERT_TRUE(Context::isValidPosition(here));
    w.showRoot();
    ASSERT_FALSE(w.engine->moves.empty());
    EXPECT_NEAR(here.x, w.engine->center.x, 1e-4);
    EXPECT_NEAR(here.y, w.engine->center.y, 1e-4);
    // The fix's city replaces the saved "广州" as the selected city.
    EXPECT_EQ("深圳", w.context->selectedCity());
}

TEST(MapViewController, EducationPageThenGuidanceOn568Points) {
    kit::DeviceProfile profile;
    profile.screenSize = {320, 568};
    MapScreenWorld::Setup s = screens({{"firstSetup", "YES"}, {"showMainPagePrompt", "YES"}});
    s.profile = profile;
    MapScreenWorld w(s);
    w.showRoot();
    auto root = w.context->mapViewController();
    ASSERT_TRUE(root->userEducationView());
    // On a first launch the first education page is shown, with page number 1.
    EXPECT_EQ(1, root->userEducationNumber());
    EXPECT_TRUE(root->userEducationView()->superview());
    // On a 568-point screen the page's button is found by its top edge, 548 - 90 = 458.
    auto* button = w.driver.find<kit::Button>([](const kit::Button& b) { return b.frame().origin.y == 548 - 90; });
    ASSERT_TRUE(button) << w.driver.dump();
    std::shared_ptr<kit::ImageView> page;
    // Takes the first image view among the children of the page's first subview; that is the page
    // picture.
    for (const auto& v : root->userEducationView()->subviews().at(0)->subviews())
        if (!page) page = std::dynamic_pointer_cast<kit::ImageView>(v);
    ASSERT_TRUE(page && page->image);
    EXPECT_EQ("userEducation50Image", page->image->name());
    // Tapping the button removes the page and clears its picture, then attaches the main-page
    // guidance.
    ASSERT_TRUE(w.driver.tap(*button));
    EXPECT_FALSE(root->userEducationView()->superview());
    EXPECT_FALSE(page->image) << "the full-screen page picture is let go with the page";
    ASSERT_TRUE(root->mainPagePromptView());
    EXPECT_TRUE(root->mainPagePromptView()->superview());
    // Any tap dismisses the guidance. Once the fade has run out, the prompt is detached and its
    // setting is saved as "NO", so it is not shown again.
    w.driver.tap(kit::Point{160, 300});
    w.driver.advance(PromptView::kFadeSeconds + 0.1);
    EXPECT_FALSE(root->mainPagePromptView()->superview()) << "faded out";
    EXPECT_EQ("NO", w.context->softSettingConfig()->getConfigStringValueFromKey("showMainPagePrompt"));
}

TEST(MapViewController, NormalLaunchShowsNeitherPageNorGuidance) {
    // With neither first setup nor update setup, no page or guidance is built, even though the
    // guidance setting is "YES".
    MapScreenWorld w(screens({{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showMainPagePrompt", "YES"}}));
    w.showRoot();
    EXPECT_FALSE(w.context->mapViewController()->userEducationView());
    EXPECT_FALSE(w.context->mapViewController()->mainPagePromptView());
}

TEST(NavigationBar, ButtonsPushTheirScreens) {
    MapScreenWorld w(screens({{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showLocalSearchPagePrompt", "NO"}}));
    w.showRoot();
    auto bar = w.context->navigationBarView();
    struct Case {
        kit::Button* button;
        const char* code;
        const char* screen;
    } cases[] = {{bar->localSearchButton().get(), "DAC", "LocalSearchController"},
                 {bar->trafficButton().get(), "DAD", "TrafficSearchController"},
                 {bar->moreButton().get(), "DAE", "MoreView"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(w.driver.tap(*c.button)) << c.code;
        w.driver.settle(1);
        // Records pile up across the cases, so only the presence of the code is checked, not its
        // position.
        EXPECT_NE(w.services->records.end(), std::find(w.services->records.begin(), w.services->records.end(), c.code));
        EXPECT_EQ(c.screen, w.navigation()->topViewController()->className());
        // Returning to the root without animation puts the bar back before the next button is
        // tapped.
        w.navigation()->popToRootViewController(false);
        w.driver.settle(1);
    }
}

}  // namespace
