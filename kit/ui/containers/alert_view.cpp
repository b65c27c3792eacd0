/*
 * Builds a centred alert on top of ButtonPanel. The constructor adds the cancel button first and
 * the other titles after it, and records where the others start so firstOtherButtonIndex can
 * report -1 when there are none. show presents the alert with a null host and then notifies the
 * delegate. layoutPanel stacks the non-empty labels, places exactly two buttons side by side and
 * any other count one per row, then centres the frame in the host. The report hooks forward taps
 * and dismissals to the weak delegate, and registerShown tells the application the alert has
 * appeared or gone.
 */
#include "kit/ui/containers/alert_view.h"

#include <algorithm>

#include "kit/ui/base/application.h"

namespace kit {

AlertView::AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> d,
                     const std::string* cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : ButtonPanel(Rect(0, 0, kWidth, 0)), delegate(std::move(d)) {
    backgroundColor = Color::white(0.97f);
    layer.cornerRadius = 7;
    setTitle(title);
    setMessage(message);
    if (cancelButtonTitle) cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
    // Holds the count after the optional cancel button; if no other titles follow, it equals
    // numberOfButtons and firstOtherButtonIndex returns -1.
    otherStart_ = numberOfButtons();
    for (auto& t : otherButtonTitles) addButtonWithTitle(t);
}

std::string AlertView::describe() const {
    std::string s = "title=\"" + title() + "\" message=\"" + message() + "\"";
    for (int i = 0; i < numberOfButtons(); ++i) s += " [" + buttonTitleAtIndex(i) + "]";
    return s;
}

void AlertView::show() {
    // When present fails, the delegate hears nothing.
    if (!present(nullptr)) return;
    if (auto d = delegate.lock()) d->willPresentAlertView(*this);
    if (auto d = delegate.lock()) d->didPresentAlertView(*this);
}

void AlertView::layoutPanel(Size host) {
    const float pad = 16, inner = kWidth - 2 * pad, buttonHeight = 44;
    float y = 20;
    for (auto* l : {titleLabel_.get(), messageLabel_.get()}) {
        // An empty label is hidden and takes no height.
        l->hidden = l->text.empty();
        if (l->hidden) continue;
        Size s = l->sizeThatFits(Size{inner, 0});
        l->setFrame(Rect(pad, y, inner, s.height));
        y += s.height + 4;
    }
    y += 12;
    int n = numberOfButtons();
    // With two buttons, each is half the width: 135 points, at x 0 and x 135.
    if (n == 2) {
        for (int i = 0; i < 2; ++i) buttons_[size_t(i)]->setFrame(Rect(i * kWidth / 2, y, kWidth / 2, buttonHeight));
        y += buttonHeight;
    } else {
        for (auto& b : buttons_) {
            b->setFrame(Rect(0, y, kWidth, buttonHeight));
            y += buttonHeight;
        }
    }
    // Example: a 320x480 host, a title 20 points tall and two buttons. y runs 20, then 44, then
    // 56, then 100, so the frame becomes (25, 190, 270, 100).
    setFrame(Rect((host.width - kWidth) / 2, (host.height - y) / 2, kWidth, y));
}

void AlertView::reportTap(int index) {
    if (auto d = delegate.lock()) d->alertViewClickedButtonAtIndex(*this, index);
}
void AlertView::reportWillDismiss(int index) {
    if (auto d = delegate.lock()) d->alertViewWillDismiss(*this, index);
}
void AlertView::reportDidDismiss(int index) {
    if (auto d = delegate.lock()) d->alertViewDidDismiss(*this, index);
}

void AlertView::registerShown(bool shown) {
    // shared_from_this requires the alert to be owned by a shared_ptr, as create provides.
    if (shown) Application::shared().alertShown(std::static_pointer_cast<AlertView>(shared_from_this()));
    else Application::shared().alertGone(this);
}

}  // namespace kit
