/*
 * Scrolls content by moving the view's bounds origin, which serves as the content offset. Every
 * offset change goes through applyOffset, which calls offsetChanged and then the delegate's
 * did-scroll. A pan recognizer added at construction drives onPan: the drag tracks the finger, and
 * the release schedules a settle to a clamped or paged offset. settleGeneration_ is bumped by a
 * new drag, by a settle and by setContentOffset. A pending settle whose number no longer matches
 * is dropped, so only the latest one lands.
 */
#include "kit/ui/containers/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ui/base/application.h"
#include "kit/runloop/run_loop.h"

namespace kit {

namespace {
// A release faster than this (points per second) turns a page.
constexpr float kFlickVelocity = 300;
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    clipsToBounds = true;
    // The clipping and the pan recognizer are set up here, so every scroll view responds to drags.
    ensurePan();
}

ScrollView::~ScrollView() = default;

std::string ScrollView::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "offset=(%g,%g) content=(%g,%g)", double(contentOffset().x),
                  double(contentOffset().y), double(contentSize_.width), double(contentSize_.height));
    return buf;
}

void ScrollView::ensurePan() {
    if (pan_) return;
    pan_ = std::make_shared<PanGestureRecognizer>();
    View* self = this;
    // A move across an axis that cannot scroll is left to others (a swipe on a table row).
    pan_->shouldBegin = [self](Point t) {
        auto* s = static_cast<ScrollView*>(self);
        // The larger component decides the axis. A translation of (30, 5) is horizontal, so the
        // pan begins only if the content can scroll sideways.
        bool horizontal = std::fabs(t.x) > std::fabs(t.y);
        return horizontal ? s->canScrollX() : s->canScrollY();
    };
    pan_->addAction([self](GestureRecognizer& g) {
        static_cast<ScrollView*>(self)->onPan(static_cast<PanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan_);
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->enabled = enabled;
}

void ScrollView::setContentSize(Size size) {
    // The layout is always marked, but the watcher hears only of a real change. It is called on a
    // copy, so it may clear contentSizeChanged during the call.
    const bool changed = size.width != contentSize_.width || size.height != contentSize_.height;
    contentSize_ = size;
    setNeedsLayout();
    if (changed && contentSizeChanged) {
        auto observer = contentSizeChanged;
        observer(*this);
    }
}

Point ScrollView::minimumOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumOffset() const {
    Size b = bounds().size;
    Point lo = minimumOffset();
    // For example, content 1000 high with a bottom inset of 20 in bounds 400 high gives a maximum
    // of 620. Content only 300 high gives −80, so the minimum is taken instead.
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clamp(Point p) const {
    Point lo = minimumOffset(), hi = maximumOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollX() const {
    // alwaysBounceHorizontal lets the content be dragged even when it fits the width.
    return alwaysBounceHorizontal || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollY() const {
    return alwaysBounceVertical || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

void ScrollView::applyOffset(Point p) {
    Rect b = bounds();
    // An offset equal to the current one notifies no one.
    if (b.origin == p) return;
    b.origin = p;
    setBounds(b);
    setNeedsLayout();
    // Holds the view while offsetChanged and the delegate run, in case one of them drops the last
    // owner; this works only when the view is owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    offsetChanged();
    if (auto d = delegate.lock()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    ++settleGeneration_;  // an offset set by code ends a running settle
    decelerating_ = false;
    // The offset lands at once; with animation on, only the end-of-animation callback waits for
    // kAnimationDuration.
    applyOffset(offset);
    if (animated && Application::shared().animationsEnabled) {
        std::weak_ptr<View> weak = weak_from_this();
        RunLoop::main().after(kAnimationDuration, [weak] {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self) return;
            if (auto d = self->delegate.lock()) d->scrollViewDidEndScrollingAnimation(*self);
        });
    }
}

void ScrollView::setContentInset(EdgeInsets inset, bool) { contentInset_ = inset; }

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Rect visible(contentOffset(), bounds().size);
    Point target = visible.origin;
    // The far edges are brought in first and the near edges second, so a rect larger than the view
    // shows from its top-left. With a view 400 high at offset 0, a rect spanning y 500..560 gives
    // an offset of 160.
    if (rect.maxX() > visible.maxX()) target.x = rect.maxX() - visible.size.width;
    if (rect.minX() < target.x) target.x = rect.minX();
    if (rect.maxY() > visible.maxY()) target.y = rect.maxY() - visible.size.height;
    if (rect.minY() < target.y) target.y = rect.minY();
    target = clamp(target);
    if (target == visible.origin) return;
    setContentOffset(target, animated);
}

void ScrollView::onPan(PanGestureRecognizer& pan) {
    auto keep = weak_from_this().lock();
    switch (pan.state()) {
        // A new drag ends any settle still pending, and it records the start offset that the
        // translation is measured from.
        case GestureState::Began: {
            ++settleGeneration_;
            decelerating_ = false;
            dragging_ = true;
            dragStartOffset_ = contentOffset();
            if (auto d = delegate.lock()) d->scrollViewWillBeginDragging(*this);
            // Falling through applies the first movement in the same call.
            [[fallthrough]];
        }
        case GestureState::Changed: {
            Point t = pan.translationIn(nullptr);
            if (directionalLockEnabled) {
                // With the directional lock on, only the larger of the two components of the
                // translation moves the content.
                if (std::fabs(t.x) > std::fabs(t.y)) t.y = 0;
                else t.x = 0;
            }
            // The offset moves opposite to the finger: dragging 50 points down lowers the offset
            // by 50. An axis that cannot scroll keeps its current offset.
            Point p{canScrollX() ? dragStartOffset_.x - t.x : contentOffset().x,
                    canScrollY() ? dragStartOffset_.y - t.y : contentOffset().y};
            // Without bounces the drag cannot go past the ends; with bounces it can, and the
            // release pulls it back.
            if (!bounces) p = clamp(p);
            applyOffset(p);
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            dragging_ = false;
            Point target = clamp(contentOffset());
            if (pagingEnabled) {
                Size page = bounds().size;
                Point v = pan.velocity();
                auto pick = [](float offset, float start, float size, float speed, float lo, float hi) {
                    // A zero-sized page cannot page, so the offset is only clamped.
                    if (size <= 0) return std::clamp(offset, lo, hi);
                    float from = std::round(start / size);
                    // The page under the centre wins. On 320-wide pages an offset of 200 gives
                    // floor((200 + 160) / 320), which is page 1, at 320. A flick faster than 300
                    // picks the page next to the one the drag started on.
                    float index = std::floor((offset + size / 2) / size);
                    if (speed < -kFlickVelocity) index = from + 1;  // the finger went left/up fast
                    else if (speed > kFlickVelocity) index = from - 1;
                    return std::clamp(index * size, lo, hi);
                };
                target.x = pick(contentOffset().x, dragStartOffset_.x, page.width, canScrollX() ? v.x : 0, minimumOffset().x,
                                maximumOffset().x);
                target.y = pick(contentOffset().y, dragStartOffset_.y, page.height, canScrollY() ? v.y : 0, minimumOffset().y,
                                maximumOffset().y);
            }
            // The delegate is told whether a settle follows; with nothing to move, the drag ends
            // there.
            bool settle = !(target == contentOffset());
            if (auto d = delegate.lock()) d->scrollViewDidEndDragging(*this, settle);
            if (!settle) break;
            decelerating_ = true;
            if (auto d = delegate.lock()) d->scrollViewWillBeginDecelerating(*this);
            int gen = ++settleGeneration_;
            std::weak_ptr<View> weak = weak_from_this();
            auto finish = [weak, gen, target] {
                auto self = std::static_pointer_cast<ScrollView>(weak.lock());
                // A later drag or a code-set offset has bumped the generation, so this settle is
                // stale and does nothing.
                if (!self || self->settleGeneration_ != gen) return;
                self->applyOffset(target);
                self->decelerating_ = false;
                if (auto d = self->delegate.lock()) d->scrollViewDidEndDecelerating(*self);
            };
            // With animations off, the settle and its callbacks happen before onPan returns.
            if (Application::shared().animationsEnabled) RunLoop::main().after(kSettleDuration, finish);
            else finish();
            break;
        }
        default: break;
    }
}

}  // namespace kit
