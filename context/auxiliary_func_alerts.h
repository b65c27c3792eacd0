// Response-code texts, the shared alert and sheet lists, and helpers for the main stack and views.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"

namespace kit {
class Image;
class TableView;
class View;
class ViewController;
}  // namespace kit

namespace AuxiliaryFunc {

// The context's language text under the key; the key itself when the text is missing.
std::string languageText(const std::string& key);

// The user text for a server response code; nothing for 822 and 825. Codes 300 and 301 also
// end the login session, whether or not the caller shows the text.
std::optional<std::string> getResponseDesWithResponseCode(int code);

// An alert for a response: two buttons ("reLogInLater", "reLogInNow") for code 301 while no
// user-centre screen is on the main stack, else a single "ok". Nothing for a missing message.
std::shared_ptr<kit::AlertView> popAlertViewWithResponseCode(
    int code, std::weak_ptr<kit::AlertViewDelegate> delegate,
    const std::optional<std::string>& message, int alterViewTag = 0);
// An alert with one "ok" button, shown and registered.
std::shared_ptr<kit::AlertView> showOkAlertViewWithMessage(
    const std::string& message, std::weak_ptr<kit::AlertViewDelegate> delegate = {});

// Shows the alert and keeps it in the context's alert list (once), so that the dismiss
// helpers reach it.
void showAndRegisterAlertView(const std::shared_ptr<kit::AlertView>& alert);
// Takes the alert out of the context's alert list (and drops entries whose alert is gone).
void unregisterAlertView(const kit::View* alert);

// Every visible registered alert is dismissed with button 0 and unlisted; hidden ones stay.
void dismissOtherAlertView();
// Every action sheet in any window gives up the keyboard of its text fields and is dismissed
// with its last button.
void dismissOtherActionSheet();
// Removes every registered full-screen view from its superview; the list stays as it is.
void dismissAllFullScreenView();
// Fits an alert whose message takes one line: narrower, 60 points high, same centre.
void setSingleLineAlertViewFrame(kit::AlertView& alert);

// After a session alert's button: "reLogIn" goes back to (or one screen towards) the user
// centre and opens the login screen; "logInAtTheSameTime" opens the login screen for the
// caller (button 1) or runs its re-login-later action while the delegate lives (button 0).
// Other messages and nothing do nothing.
void handleSessionInvalid(const std::optional<std::string>& message, int buttonIndex,
                          std::weak_ptr<void> delegate, std::function<void()> nickViewAction,
                          std::function<void()> loginViewAction,
                          std::function<void()> reLogInLaterAction);

// The application's main navigation stack: the root map screen's navigation controller, else
// the key window's root controller; null when there is none.
std::shared_ptr<kit::NavigationController> mainNavigationController();

// Pops to just below the topmost controller of class T (a subclass counts) and says yes;
// no when there is none, when it is the root, or for a missing stack.
template <typename T>
bool popViewController(kit::NavigationController* navigationController, bool animated) {
    if (!navigationController) return false;
    const auto& stack = navigationController->viewControllers();
    for (size_t i = stack.size(); i-- > 0;) {
        if (!std::dynamic_pointer_cast<T>(stack[i])) continue;
        if (i == 0) return false;
        navigationController->popToViewController(stack[i - 1].get(), animated);
        return true;
    }
    return false;
}

// Yes when a controller of class T (or a subclass) is on the main stack.
template <typename T>
bool viewControllerContainClass() {
    auto stack = mainNavigationController();
    return stack && stack->template viewControllerOfClass<T>() != nullptr;
}

// Hides or shows the tab bar of the controller's outermost container (a flag here: nothing
// draws a tab bar); nothing for no controller or when the bar already is in that state.
void hideTabBar(bool hide, kit::ViewController* withViewController);

// On the main stack: pops the top controller and pushes this one, both without animation.
void replaceCurrentControllerWithController(const std::shared_ptr<kit::ViewController>& controller);

// An empty clear footer, so that no separator lines show below the last row.
void setExtraCellLineHidden(kit::TableView* tableView);
// A one-point line in the skin's border colour across the screen, its bottom at y.
void drawBottomline(kit::View* view, float y);
// The view's subviews, then each subview's own descendants, in order.
std::vector<std::shared_ptr<kit::View>> getAllSubviews(const kit::View& view);

// The view drawn into an image of its bounds size at the screen's scale.
std::shared_ptr<kit::Image> captureView(kit::View& view);
// Draws the base image into its rectangle and the image over it into its own, on a
// capture-sized canvas at scale 1.
std::shared_ptr<kit::Image> addImage(const kit::Image& image, const kit::Image& toImage,
                                     kit::Rect toImageRect, kit::Rect srcImageRect,
                                     kit::Size captureSize);
// Nothing unless both images exist.
std::shared_ptr<kit::Image> mergeImage(const std::shared_ptr<kit::Image>& image,
                                       const std::shared_ptr<kit::Image>& toImage,
                                       kit::Rect srcImageRect, kit::Rect captureRect,
                                       float displaySizeToFrameSizeFactor);

// Moves the map to the selected city when the engine shows another one.
void moveMapToSelectedCityIfNesessary();

}  // namespace AuxiliaryFunc
