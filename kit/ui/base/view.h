// The headless view: exact geometry, the view tree, hit testing, conversion and touch hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/base/touch.h"

namespace kit {

class GraphicsContext;
class GestureRecognizer;
class ViewController;
class Window;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

// Draws into an extra layer of a view (border painters and the like); held strongly by the layer.
class LayerPainter {
public:
    virtual ~LayerPainter() = default;
    virtual void draw(GraphicsContext& context, const Rect& bounds) = 0;
};

struct SubLayer {
    Rect frame;
    std::shared_ptr<LayerPainter> painter;
    bool needsDisplay = true;
};

// The look of a view beyond its background: border, rounded corners, drop shadow, anchor.
struct Layer {
    float borderWidth = 0;
    Color borderColor = Color::black();
    float cornerRadius = 0;
    Size shadowOffset{0, -3};
    float shadowOpacity = 0;
    float shadowRadius = 3;
    Color shadowColor = Color::black();
    Point anchorPoint{0.5f, 0.5f};
    std::vector<std::shared_ptr<SubLayer>> sublayers;
};

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = Rect());
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is the superview-space box; bounds are the view's own space.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return {origin_.x + bounds_.size.width / 2, origin_.y + bounds_.size.height / 2}; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    // Alpha through a setter, so that an animation block notes the change.
    void setAlpha(float a);
    // Through the setter a subclass may redirect the colour (a mask colours its dimming layer).
    virtual void setBackgroundColor(Color c) { backgroundColor = c; }

    // Tree.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    std::shared_ptr<View> viewWithTag(int tag);  // itself or the first descendant, depth first
    Window* window() const;

    // Appearance and interaction.
    bool hidden = false;
    float alpha = 1;
    Color backgroundColor = Color::clear();
    bool clipsToBounds = false;
    bool userInteractionEnabled = true;
    bool multipleTouchEnabled = false;
    int tag = 0;
    unsigned autoresizingMask = AutoresizingNone;
    bool autoresizesSubviews = true;
    Layer layer;

    // Conversion: a null view means the window (root) coordinates.
    Point convertPointTo(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;

    // Hit testing: hidden, non-interactive and (nearly) transparent views and their subtrees take no
    // touch; later subviews are in front.
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;

    // Touch hooks; the defaults pass the touches on to the next responder (superview).
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    // Layout.
    virtual Size sizeThatFits(Size size) const;
    virtual void sizeToFit();
    virtual void layoutSubviews() {}
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();  // this subtree, top down
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Custom drawing: a view that draws itself says so, and is drawn after its background.
    virtual bool drawsContent() const { return false; }
    virtual void draw(GraphicsContext& context, const Rect& rect);

    // Gesture recognisers see the touches of this view and its descendants.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // The controller whose root view this is, if any.
    ViewController* viewController() const { return viewController_; }

    // One line for the text dump: class name and what the view shows.
    virtual std::string className() const { return "View"; }
    virtual std::string describe() const { return {}; }

    // Escape at a desktop, asked of what lies over the screen: an overlay (a mask, a picker, an
    // alert) closes itself as its cancel does and says true; other views say false.
    virtual bool dismissByEscape() { return false; }

    // Called when the view joined or left a window (directly or through an ancestor).
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}

protected:
    // Called after the bounds size changed; applies the subviews' autoresizing masks.
    virtual void boundsSizeChanged(Size oldSize);

private:
    friend class ViewController;
    void detach(bool notify = true);
    void attach(const std::shared_ptr<View>& view, size_t index);
    void resizeWithOldSuperviewSize(Size oldSize, Size newSize);
    void notifyWindowChange();
    // Point in this view's space -> superview's space, and back.
    Point toSuperview(Point p) const;
    Point fromSuperview(Point p) const;

    Point origin_;  // untransformed frame origin; kept directly so that frames stay exact
    Rect bounds_;
    AffineTransform transform_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    ViewController* viewController_ = nullptr;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
};

using ViewPtr = std::shared_ptr<View>;

// make<T>(args...) = std::make_shared<T>(args...), the way views are made here.
template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace kit
