#include "kit/ui/base/view.h"

#include <algorithm>

#include "kit/ui/base/animator.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/base/window.h"

namespace kit {

namespace {

// Shares a change of the parent's size among the flexible parts of one axis: proportionally to
// their current lengths, or equally when they are all zero.
void distribute(float delta, bool flexLead, bool flexSize, bool flexTrail, float& lead, float& size,
                float& trail) {
    float* parts[3] = {&lead, &size, &trail};
    bool flex[3] = {flexLead, flexSize, flexTrail};
    float total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        total += std::max(0.0f, *parts[i]);
        ++count;
    }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        float share = total > 0 ? delta * std::max(0.0f, *parts[i]) / total : delta / count;
        *parts[i] += share;
    }
}

}  // namespace

Point Touch::locationIn(const View* v) const {
    return v ? v->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationIn(const View* v) const {
    return v ? v->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

View::View(const Rect& frame) : origin_(frame.origin), bounds_(0, 0, frame.size.width, frame.size.height) {}

View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

Rect View::frame() const {
    Rect box(origin_, bounds_.size);
    if (transform_.isIdentity()) return box;
    Point c = center();
    Rect local(-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height);
    return transform_.apply(local).offsetBy(c.x, c.y);
}

void View::setFrame(const Rect& frame) {
    Animator::noteChange(*this);
    Size old = bounds_.size;
    if (transform_.isIdentity()) {
        origin_ = frame.origin;
    } else {
        // Keep the centre of the new box; the size is the untransformed size.
        Point c = frame.center();
        origin_ = {c.x - frame.size.width / 2, c.y - frame.size.height / 2};
    }
    bounds_.size = frame.size;
    if (!(old == bounds_.size)) boundsSizeChanged(old);
}

void View::setBounds(const Rect& bounds) {
    Animator::noteChange(*this);
    Size old = bounds_.size;
    Point c = center();
    bounds_ = bounds;
    origin_ = {c.x - bounds.size.width / 2, c.y - bounds.size.height / 2};
    if (!(old == bounds_.size)) boundsSizeChanged(old);
}

void View::setCenter(Point c) {
    Animator::noteChange(*this);
    origin_ = {c.x - bounds_.size.width / 2, c.y - bounds_.size.height / 2};
}

void View::setTransform(const AffineTransform& t) {
    Animator::noteChange(*this);
    transform_ = t;
}

void View::setAlpha(float a) {
    Animator::noteChange(*this);
    alpha = a;
}

void View::boundsSizeChanged(Size oldSize) {
    needsLayout_ = true;
    // As on the platform, a subview that changed size has its parent lay out again.
    if (superview_) superview_->needsLayout_ = true;
    needsDisplay_ = true;
    if (!autoresizesSubviews) return;
    for (auto& sub : subviews_) sub->resizeWithOldSuperviewSize(oldSize, bounds_.size);
}

void View::resizeWithOldSuperviewSize(Size oldSize, Size newSize) {
    unsigned m = autoresizingMask;
    if (m == AutoresizingNone) return;
    Rect f = frame();
    float left = f.origin.x, width = f.size.width, right = oldSize.width - f.origin.x - f.size.width;
    distribute(newSize.width - oldSize.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
               m & AutoresizingFlexibleRightMargin, left, width, right);
    float top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.origin.y - f.size.height;
    distribute(newSize.height - oldSize.height, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
               m & AutoresizingFlexibleBottomMargin, top, height, bottom);
    setFrame(Rect(left, top, width, height));
}

void View::attach(const std::shared_ptr<View>& view, size_t index) {
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    Window* oldWindow = view->window();
    std::shared_ptr<View> keep = view;  // survives its removal from the old parent
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t at = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (index > at) --index;
    } else {
        view->detach(false);  // moving between parents: one window notification at the end
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = this;
    needsLayout_ = true;
    keep->didMoveToSuperview();
    if (keep->window() != oldWindow) keep->notifyWindowChange();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) { attach(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return attach(view, i + 1);
    addSubview(view);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return attach(view, i);
    attach(view, 0);
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

void View::detach(bool notify) {
    View* parent = superview_;
    if (!parent) return;
    Window* oldWindow = window();
    auto keep = weak_from_this().lock();  // null only for a view not made by make_shared
    auto& list = parent->subviews_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& s) { return s.get() == this; }), list.end());
    superview_ = nullptr;
    if (!notify) return;
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    auto keep = weak_from_this().lock();  // the caller may hold the last reference through the parent
    detach();
}

void View::notifyWindowChange() {
    didMoveToWindow();
    auto copy = subviews_;
    for (auto& s : copy) s->notifyWindowChange();
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
    if (tag == wanted) return shared_from_this();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(wanted)) return found;
    return nullptr;
}

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

Point View::toSuperview(Point p) const {
    if (transform_.isIdentity())
        return {origin_.x + p.x - bounds_.origin.x, origin_.y + p.y - bounds_.origin.y};
    Point d{p.x - bounds_.origin.x - bounds_.size.width / 2, p.y - bounds_.origin.y - bounds_.size.height / 2};
    Point t = transform_.apply(d);
    Point c = center();
    return {c.x + t.x, c.y + t.y};
}

Point View::fromSuperview(Point p) const {
    if (transform_.isIdentity())
        return {p.x - origin_.x + bounds_.origin.x, p.y - origin_.y + bounds_.origin.y};
    Point c = center();
    Point d = transform_.inverted().apply(Point{p.x - c.x, p.y - c.y});
    return {d.x + bounds_.origin.x + bounds_.size.width / 2, d.y + bounds_.origin.y + bounds_.size.height / 2};
}

Point View::convertPointTo(Point p, const View* to) const {
    if (to == this) return p;
    // Up to the root, then down into the target.
    for (const View* v = this; v; v = v->superview_) {
        if (v == to) return p;
        if (!v->superview_) break;
        p = v->toSuperview(p);
    }
    if (!to) return p;
    return to->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point p, const View* from) const {
    if (from == this) return p;
    if (from) p = from->convertPointTo(p, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
    return p;
}

namespace {

// Bounding box of a rect's four mapped corners; exact (origin mapped, size kept) when the mapping
// is a plain translation, which is the usual case.
template <typename Map>
Rect mapRect(const Rect& r, Map map) {
    Point a = map(r.origin);
    Point b = map(Point{r.maxX(), r.maxY()});
    if (r.origin.x <= r.maxX() && b.x - a.x == r.size.width && b.y - a.y == r.size.height) {
        Point c = map(Point{r.maxX(), r.minY()});
        if (c.y == a.y) return Rect(a, r.size);
    }
    Point corners[4] = {a, b, map(Point{r.maxX(), r.minY()}), map(Point{r.minX(), r.maxY()})};
    float x0 = a.x, y0 = a.y, x1 = a.x, y1 = a.y;
    for (auto q : corners) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Rect View::convertRectTo(const Rect& r, const View* to) const {
    return mapRect(r, [&](Point p) { return convertPointTo(p, to); });
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    return mapRect(r, [&](Point p) { return convertPointFrom(p, from); });
}

bool View::pointInside(Point p) const { return bounds_.contains(p); }

View* View::hitTest(Point p) {
    if (hidden || !userInteractionEnabled || alpha < 0.01f) return nullptr;
    if (!pointInside(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        if (View* hit = sub->hitTest(sub->fromSuperview(p))) return hit;
    }
    return this;
}

void View::touchesBegan(const TouchSet& t) {
    if (superview_) superview_->touchesBegan(t);
}
void View::touchesMoved(const TouchSet& t) {
    if (superview_) superview_->touchesMoved(t);
}
void View::touchesEnded(const TouchSet& t) {
    if (superview_) superview_->touchesEnded(t);
}
void View::touchesCancelled(const TouchSet& t) {
    if (superview_) superview_->touchesCancelled(t);
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame(Rect(f.origin, s));
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    auto copy = subviews_;
    for (auto& s : copy) s->layoutIfNeeded();
}

void View::draw(GraphicsContext&, const Rect&) {}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& r) {
    if (!r) return;
    if (r->view() && r->view() != this) r->view()->removeGestureRecognizer(r.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), r) != recognizers_.end()) return;
    recognizers_.push_back(r);
    r->setView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* r) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& g) { return g.get() == r; });
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

}  // namespace kit
