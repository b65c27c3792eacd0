/*
 * Shows a single help picture under a localised title and makes the navigation bar visible, with
 * animation, when the screen loads. Appearing and disappearing only pass through to the base
 * controller.
 */
#include "mapscreen/screens/location_help_view.h"

#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"

LocationHelpView::LocationHelpView() : locationHelpView_(std::make_shared<kit::ImageView>()) {}

void LocationHelpView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("locationHelpView"));
    // Leaves 45 points of the screen height for the bar, so the picture fills the rest: on a
    // 568-point screen it is 523 high.
    locationHelpView_->setFrame({0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45});
    locationHelpView_->image = Context::current().image("locationHelpImage");
    view()->addSubview(locationHelpView_);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

// The tab bar of the original platform does not exist here: showing and hiding it is nothing.
void LocationHelpView::viewWillAppear(bool animated) { BaseViewController::viewWillAppear(animated); }

void LocationHelpView::viewWillDisappear(bool animated) { BaseViewController::viewWillDisappear(animated); }
