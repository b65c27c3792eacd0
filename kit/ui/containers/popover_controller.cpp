/*
 * Shows one content view in a floating panel over a window and takes it down again.
 * presentPopoverFromRect builds a clear backdrop covering the window with the panel inside it, and
 * the content view inside the panel. It then calls layOut, which picks the arrow side and the
 * panel frame from the anchor and the content size; setPopoverContentSize runs layOut again while
 * the panel shows. dismissPopoverAnimated removes both views and clears the state, so
 * isPopoverVisible turns false. A touch that ends on the backdrop goes through dismissedByTouch,
 * which dismisses and then calls didDismiss.
 */
#include "kit/ui/containers/popover_controller.h"

#include <algorithm>

#include "kit/ui/base/window.h"

namespace kit {

namespace {

// The clear layer over the window while a popover shows: a touch that ends on it, outside the
// panel, closes the popover.
class PopoverBackdrop : public View {
public:
    // Sized to the window's bounds, so every touch outside the panel lands here.
    explicit PopoverBackdrop(const Rect& frame) : View(frame) {}
    std::string className() const override { return "PopoverBackdrop"; }
    void touchesEnded(const TouchSet&) override {
        // Calls a copy of the callback, so the callback may clear or replace onTouch while it
        // runs.
        if (auto touched = onTouch) touched();
    }
    std::function<void()> onTouch;
};

// The panel keeps the touches its content does not take: none of them reach the backdrop.
class PopoverPanel : public View {
public:
    std::string className() const override { return "PopoverPanel"; }
    // These empty overrides end touches that the content does not take, so none of them close the
    // popover.
    void touchesBegan(const TouchSet&) override {}
    void touchesMoved(const TouchSet&) override {}
    void touchesEnded(const TouchSet&) override {}
    void touchesCancelled(const TouchSet&) override {}
};

}  // namespace

PopoverController::PopoverController(std::shared_ptr<View> contentView) : contentView_(std::move(contentView)) {}

PopoverController::~PopoverController() { dismissPopoverAnimated(false); }

void PopoverController::setPopoverContentSize(Size size, bool) {
    contentSize_ = size;
    if (panel_) layOut();
}

void PopoverController::presentPopoverFromRect(const Rect& rect, View* inView, unsigned arrowDirections, bool) {
    // A second present while shown, or one with no view or no content, does nothing.
    if (panel_ || !inView || !contentView_) return;
    Window* window = inView->window();
    if (!window) return;
    // The anchor is kept in window coordinates, because the panel is framed inside the backdrop,
    // which covers the window's bounds.
    anchor_ = inView->convertRectTo(rect, window);
    // A mask with no direction bits, such as 0, means any side, so layOut always has at least one
    // allowed side.
    allowed_ = (arrowDirections & PopoverArrowDirectionAny) ? arrowDirections : PopoverArrowDirectionAny;
    auto backdrop = std::make_shared<PopoverBackdrop>(window->bounds());
    backdrop->backgroundColor = Color::clear();
    // The backdrop's callback holds only a weak reference to alive_, which the controller owns, so
    // a touch after the controller is destroyed does nothing.
    std::weak_ptr<bool> alive = alive_;
    backdrop->onTouch = [this, alive] {
        if (alive.lock()) dismissedByTouch();
    };
    panel_ = std::make_shared<PopoverPanel>();
    panel_->backgroundColor = Color::whiteColor();
    panel_->clipsToBounds = true;
    panel_->layer.cornerRadius = 6;
    panel_->layer.borderWidth = 1;
    panel_->layer.borderColor = Color::black().withAlpha(0.3f);
    panel_->addSubview(contentView_);
    backdrop->addSubview(panel_);
    window->addSubview(backdrop);
    // Only a weak reference to the backdrop is kept here; layOut and backdrop() find nothing once
    // it is gone.
    backdrop_ = backdrop;
    layOut();
}

void PopoverController::layOut() {
    auto backdrop = backdrop_.lock();
    if (!backdrop || !panel_) return;
    const Size bounds = backdrop->bounds().size;
    const float m = kMargin;
    // The free room on each side of the anchor, inside the margin. For example, in a 768×1024
    // window with the anchor spanning y 100..140, the room below is 1024 − 8 − 140 = 876.
    const float below = bounds.height - m - anchor_.maxY();
    const float above = anchor_.origin.y - m;
    const float right = bounds.width - m - anchor_.maxX();
    const float left = anchor_.origin.x - m;
    struct Side {
        PopoverArrowDirection arrow;
        float room;
        float needed;
    };
    const Side sides[] = {{PopoverArrowDirectionUp, below, contentSize_.height},
                          {PopoverArrowDirectionDown, above, contentSize_.height},
                          {PopoverArrowDirectionLeft, right, contentSize_.width},
                          {PopoverArrowDirectionRight, left, contentSize_.width}};
    const Side* chosen = nullptr;
    // The first allowed side, in the order below, above, right, left, that fits the content wins.
    // With 876 of room below and 480 needed, that side is below, and the arrow points up.
    for (const Side& side : sides)
        if ((allowed_ & side.arrow) && side.room >= side.needed) {
            chosen = &side;
            break;
        }
    // When no side fits, the allowed side with the most room wins, even a negative one. A side
    // always exists, because allowed_ is never empty.
    if (!chosen)
        for (const Side& side : sides)
            if ((allowed_ & side.arrow) && (!chosen || side.room > chosen->room)) chosen = &side;
    arrowDirection_ = chosen->arrow;
    // A negative room is treated as zero, so the size cut to fit is never negative.
    const float room = std::max(0.0f, chosen->room);
    Rect frame;
    auto clamp = [m](float start, float length, float limit) {
        // Keeps a span inside [m, limit − m]. With a 320-wide panel centred on x 720 in a 768
        // window, the start of 560 becomes 768 − 8 − 320 = 440.
        return std::max(m, std::min(start, limit - m - length));
    };
    if (arrowDirection_ == PopoverArrowDirectionUp || arrowDirection_ == PopoverArrowDirectionDown) {
        // The size across the arrow is cut to the window less both margins; the size along the
        // arrow is cut to the room on the chosen side.
        frame.size = {std::min(contentSize_.width, bounds.width - 2 * m), std::min(contentSize_.height, room)};
        frame.origin.x = clamp(anchor_.midX() - frame.size.width / 2, frame.size.width, bounds.width);
        frame.origin.y = arrowDirection_ == PopoverArrowDirectionUp ? anchor_.maxY() : anchor_.origin.y - frame.size.height;
    } else {
        frame.size = {std::min(contentSize_.width, room), std::min(contentSize_.height, bounds.height - 2 * m)};
        frame.origin.y = clamp(anchor_.midY() - frame.size.height / 2, frame.size.height, bounds.height);
        frame.origin.x = arrowDirection_ == PopoverArrowDirectionLeft ? anchor_.maxX() : anchor_.origin.x - frame.size.width;
    }
    panel_->setFrame(frame);
    // The content fills the whole panel at the panel's own origin.
    contentView_->setFrame(Rect(Point{}, frame.size));
}

void PopoverController::dismissPopoverAnimated(bool) {
    if (!panel_) return;
    // Taking the content view out of the panel first lets the same content view be shown again
    // later.
    contentView_->removeFromSuperview();
    if (auto backdrop = backdrop_.lock()) backdrop->removeFromSuperview();
    panel_.reset();
    backdrop_.reset();
}

void PopoverController::dismissedByTouch() {
    dismissPopoverAnimated(true);
    // didDismiss is called on a copy, so the callback may clear it or present again.
    if (auto dismissed = didDismiss) dismissed();
}

}  // namespace kit
