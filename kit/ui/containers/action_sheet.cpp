/*
 * Builds a bottom-anchored choice sheet on top of ButtonPanel. The constructor adds the buttons in
 * order (destructive, then the others, then cancel) and records the destructive and cancel
 * indexes. showInView presents the sheet on the given view's window and, only if that succeeds,
 * notifies the delegate. layoutPanel stacks the buttons from the top and sizes the sheet so it
 * sits flush with the host's bottom edge. The report hooks forward taps and dismissals to the
 * weakly held delegate, and registerShown registers the sheet with the application or unregisters
 * it.
 */
#include "kit/ui/containers/action_sheet.h"

#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"

namespace kit {

ActionSheet::ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> d,
                         const std::string* cancelButtonTitle, const std::string* destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : ButtonPanel(Rect()), delegate(std::move(d)) {
    backgroundColor = Color::white(0.95f);
    setTitle(title);
    titleLabel_->font = Font::system(13);
    if (destructiveButtonTitle) {
        // Added before the other titles, so layoutPanel places it above them.
        destructiveButtonIndex = addButtonWithTitle(*destructiveButtonTitle);
        buttonAtIndex(destructiveButtonIndex)->setTitleColor(Color::red());
    }
    for (auto& t : otherButtonTitles) addButtonWithTitle(t);
    // Added last, so it is the button that layoutPanel sets apart with an extra 8-point gap.
    if (cancelButtonTitle) cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
}

std::string ActionSheet::describe() const {
    std::string s = "title=\"" + title() + "\"";
    for (int i = 0; i < numberOfButtons(); ++i) s += " [" + buttonTitleAtIndex(i) + "]";
    return s;
}

void ActionSheet::showInView(View* view) {
    // The view's window is passed as the host rather than the view itself; a null view passes a
    // null host.
    View* host = view ? static_cast<View*>(view->window()) : nullptr;
    // When present refuses, neither delegate call is made.
    if (!present(host)) return;
    // The delegate is locked again for each call because it may be released between the two.
    if (auto d = delegate.lock()) d->willPresentActionSheet(*this);
    if (auto d = delegate.lock()) d->didPresentActionSheet(*this);
}

void ActionSheet::layoutPanel(Size host) {
    const float pad = 16, buttonHeight = 44;
    float y = 8;
    messageLabel_->hidden = true;
    titleLabel_->hidden = titleLabel_->text.empty();
    if (!titleLabel_->hidden) {
        Size s = titleLabel_->sizeThatFits(Size{host.width - 2 * pad, 0});
        titleLabel_->setFrame(Rect(pad, y, host.width - 2 * pad, s.height));
        y += s.height + 8;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelButtonIndex) y += 8;  // the cancel button stands apart
        buttons_[size_t(i)]->setFrame(Rect(8, y, host.width - 16, buttonHeight));
        y += buttonHeight + 1;
    }
    // Example: a 320x480 host, no title, three buttons with cancel at index 2. The buttons land at
    // y 8, 53 and 106, y ends at 159, and the frame becomes (0, 321, 320, 159).
    y += 8;
    setFrame(Rect(0, host.height - y, host.width, y));
}

void ActionSheet::reportTap(int index) {
    if (auto d = delegate.lock()) d->actionSheetClickedButtonAtIndex(*this, index);
}
void ActionSheet::reportWillDismiss(int index) {
    if (auto d = delegate.lock()) d->actionSheetWillDismiss(*this, index);
}
void ActionSheet::reportDidDismiss(int index) {
    if (auto d = delegate.lock()) d->actionSheetDidDismiss(*this, index);
}

void ActionSheet::registerShown(bool shown) {
    // shared_from_this requires the sheet to be owned by a shared_ptr, as create provides.
    if (shown) Application::shared().sheetShown(std::static_pointer_cast<ActionSheet>(shared_from_this()));
    else Application::shared().sheetGone(this);
}

}  // namespace kit
