// A floating panel on a tablet that points at a place in a view and holds one content view at
// its content size; a touch outside it, or its owner, dismisses it.
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/base/view.h"

namespace kit {

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1,
    PopoverArrowDirectionDown = 2,
    PopoverArrowDirectionLeft = 4,
    PopoverArrowDirectionRight = 8,
    PopoverArrowDirectionAny = 15,
};

class PopoverController {
public:
    // Room kept between the panel and the window's edges.
    static constexpr float kMargin = 8;

    explicit PopoverController(std::shared_ptr<View> contentView);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    Size popoverContentSize() const { return contentSize_; }
    // A shown panel takes the new size at once, kept where it points.
    void setPopoverContentSize(Size size, bool animated = false);

    // Shows the panel in the view's window, pointing at `rect` (in the view's coordinates): below
    // it, above it, right or left of it, the first of the allowed sides with room for the
    // content, else the allowed side with the most room, the panel cut to fit. Nothing without a
    // window, or while shown.
    void presentPopoverFromRect(const Rect& rect, View* inView, unsigned arrowDirections, bool animated);
    // Takes the panel off the window; nothing when it is not shown. The dismissal callback is
    // not called: the owner knows.
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return panel_ != nullptr; }

    // The side the arrow points to (one direction), while shown.
    PopoverArrowDirection popoverArrowDirection() const { return arrowDirection_; }
    // The panel (its frame in window coordinates) and the clear layer that catches outside
    // touches; null while not shown.
    View* panel() const { return panel_.get(); }
    View* backdrop() const { return backdrop_.lock().get(); }

    // Called when an outside touch dismissed the panel.
    std::function<void()> didDismiss;

private:
    void layOut();
    void dismissedByTouch();

    std::shared_ptr<View> contentView_;
    Size contentSize_{320, 480};
    std::shared_ptr<View> panel_;
    std::weak_ptr<View> backdrop_;
    Rect anchor_;  // in window coordinates
    unsigned allowed_ = PopoverArrowDirectionAny;
    PopoverArrowDirection arrowDirection_ = PopoverArrowDirectionUp;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kit
