// The location help screen, opened from the location service's help alert.
#include <gtest/gtest.h>

#include "context/language_config.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/location_help_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

TEST(LocationHelp, HelpButtonOpensThePictureStretchedUnderTheBar) {
    // The same checks run for both phone heights.
    for (kit::Size screen : {kit::Size{320, 480}, kit::Size{320, 568}}) {
        MapScreenWorld::Setup setup;
        setup.profile.screenSize = screen;
        setup.withScreens = true;
        setup.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}};
        MapScreenWorld w(setup);
        w.showRoot();
        auto manager = w.context->locationManager();
        ASSERT_TRUE(manager && manager->locationHelp());
        // Button 1 of the location help alert opens the help screen. The settle lets the push
        // finish.
        manager->alertViewClickedButtonAtIndex(*manager->locationHelp(), 1);
        w.driver.settle(1);
        auto help = std::dynamic_pointer_cast<LocationHelpView>(w.navigation()->topViewController());
        ASSERT_TRUE(help) << screen.height;
        // value_or("?") makes a missing key fail the comparison instead of matching an empty
        // title.
        EXPECT_EQ(w.context->languageConfig()->getConfigStringValueFromKey("locationHelpView").value_or("?"),
                  help->title());
        EXPECT_FALSE(w.navigation()->navigationBarHidden());
        const auto picture = w.context->skin()->getImage("locationHelpImage");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture, help->imageView()->image);
        // The frame, not the picture's own size, decides where it is drawn.
        EXPECT_EQ((kit::Rect{0, 0, 320, w.context->screenHeight() - 45}), help->imageView()->frame()) << screen.height;
        // The picture sits directly in the help screen's root view.
        EXPECT_TRUE(help->imageView()->superview() == help->view().get());
    }
}

}  // namespace
