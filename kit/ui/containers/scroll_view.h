// A view whose bounds origin is the content offset; dragged by a finger, with paging and callbacks.
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/base/view.h"

namespace kit {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A drag moves the offset with the finger (inner controls are cancelled once it moves more than
// a few points). On release the offset settles, as a "deceleration" of 0.3 s on the clock, to
// the page under the centre (or the next page on a flick) when paging, else back into range.
// Offsets set by code call did-scroll too; animated ones end with did-end-scrolling-animation.
class ScrollView : public View {
public:
    static constexpr double kSettleDuration = 0.3;
    static constexpr double kAnimationDuration = 0.3;

    explicit ScrollView(const Rect& frame = Rect());
    ~ScrollView() override;
    std::string className() const override { return "ScrollView"; }
    std::string describe() const override;

    Size contentSize() const { return contentSize_; }
    // A size that differs from the current one is told to contentSizeChanged afterwards.
    virtual void setContentSize(Size size);
    // Whoever watches the content size (a list whose footer follows its end); the watcher may
    // clear it from inside the call.
    std::function<void(ScrollView&)> contentSizeChanged;
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset, bool animated = false);

    // Offsets the content may rest at: -inset .. content + inset - bounds (never below the minimum).
    Point minimumOffset() const;
    Point maximumOffset() const;

    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool directionalLockEnabled = false;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool scrollsToTop = true;
    void setScrollEnabled(bool enabled);
    bool scrollEnabled() const { return scrollEnabled_; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return dragging_; }

    // Scrolls the least amount that shows the rect (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    std::weak_ptr<ScrollViewDelegate> delegate;

protected:
    // Called for each offset change, before the delegate hears of it.
    virtual void offsetChanged() {}

private:
    void ensurePan();
    void onPan(PanGestureRecognizer& pan);
    void applyOffset(Point p);
    Point clamp(Point p) const;
    bool canScrollX() const;
    bool canScrollY() const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool dragging_ = false, decelerating_ = false;
    Point dragStartOffset_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    int settleGeneration_ = 0;
};

}  // namespace kit
