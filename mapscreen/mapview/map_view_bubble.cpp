// The shared map view's location bubble, the pin of a tapped label or long-pressed point, and
// the move of the GPS button, zoom buttons and scale bar that makes room for the bubble.
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_view.h"

namespace {
// Y of the bubble's top when the bubble sits just below the visible area: screen height, plus 20
// unless belowIos7(). A shown bubble sits at this value minus its height, e.g. 568 + 20 - 100 =
// 488 for a 100-high bubble.
float bubbleBottomTop() {
    return Context::current().screenHeight() + (Context::current().belowIos7() ? 0 : 20);
}
}  // namespace

// Keeps the point t at least 60 from each side, 110 from the top and 142 from the bottom by
// shifting the map centre in frame coordinates. f runs at once when no shift is needed or there is
// no tile engine; otherwise it is handed to the pan.
void MapView::resetMapPointPinWithLocation(MapPoint t, std::function<void()> f) {
    const MapPoint p = Context::current().framePoint(t);
    MapEngine* engine = Context::current().mapEngine().get();
    MapPoint c = Context::current().framePoint(engine ? engine->getCenterLatlon() : MapPoint{});
    const float w = Context::current().screenWidth();
    const float h = Context::current().screenHeight();
    bool inside = true;
    // Example with w = 320: p.x = 20 moves the centre 40 left, so the point lands at x = 60; p.x =
    // 300 gives (260 - 300) = -40 and moves the centre 40 right.
    if (p.x < 60) {
        c.x -= 60 - p.x;
        inside = false;
    } else if (p.x > w - 60) {
        c.x -= (w - 60) - p.x;
        inside = false;
    }
    if (p.y < 110) {
        c.y -= 110 - p.y;
        inside = false;
    } else if (p.y > h - 142) {
        c.y -= (h - 142) - p.y;
        inside = false;
    }
    if (inside || !tileEngine_) {
        if (f) f();
        return;
    }
    tileEngine_->panToLocation(tileEngine_->getLatlonFromFramePoint(c), 2.0, std::move(f));
}

void MapView::addLongPressPinWithLocation(MapPoint t) {
    // A zero point means no location and is ignored. Any earlier pin is taken off and a new pin
    // object is made each time, with pin type 2 where a label pin gets type 1.
    if (t.x == 0 && t.y == 0) return;
    auto overlay = getMapPinOverlay();
    if (poiPin_) overlay->removePinImageView(poiPin_);
    poiPin_ = MapPin::initWithImage(Context::current().image("placePoiImage"), t, 0, 5.0f, nullptr);
    poiPin_->setAligment(0);
    poiPin_->setPinType(2);
    overlay->addPinImageViewWithFallingAnimation(poiPin_);
}

void MapView::addMapPoiPinWithLocation(MapPoint t) {
    if (t.x == 0 && t.y == 0) return;
    auto overlay = getMapPinOverlay();
    // The existing pin object is reused and moved, but it is still removed and re-added so the
    // popup animation plays again.
    if (poiPin_) {
        overlay->removePinImageView(poiPin_);
        poiPin_->setLocation(t);
    } else {
        poiPin_ = MapPin::initWithImage(Context::current().image("placePoiImage"), t, 0, 2.5f, nullptr);
        poiPin_->setAligment(0);
    }
    poiPin_->setPinType(1);
    overlay->addPinImageViewWithPopupAnimation(poiPin_);
}

void MapView::updateMapPoiPinWithLocation(MapPoint t) {
    // Only moves a pin that already exists; it never creates one.
    if ((t.x == 0 && t.y == 0) || !poiPin_) return;
    poiPin_->setLocation(t);
    getMapPinOverlay()->syncronizeMapPin(poiPin_);
}

void MapView::removeMapPoiPin() {
    // poiPin_ itself is kept, so a later addMapPoiPinWithLocation reuses it; the engine's pinned
    // label is cleared as well.
    if (poiPin_) getMapPinOverlay()->removePinImageView(poiPin_);
    if (tileEngine_) tileEngine_->setMapPoiLabelNil();
}

void MapView::addLocationPinInfoView() {
    locationPinInfoViewShowing = true;
    auto bubble = locationPinInfoView_;
    // The bubble is added only once; calling again just re-places it.
    if (bubble->superview() != this) addSubview(bubble);
    kit::Rect target = bubble->frame();
    target.origin.y = bubbleBottomTop() - target.height();
    bubble->layer.shadowOffset = {1, 1};
    bubble->layer.shadowColor = kit::Color::black();
    bubble->layer.shadowOpacity = needResetZoomButtonPosition ? 0.7f : 0;
    // Without needResetZoomButtonPosition the bubble jumps into place with no shadow, and the
    // buttons and scale bar stay put.
    if (!needResetZoomButtonPosition) {
        bubble->setFrame(target);
        return;
    }
    const float gh = gpsButton_->frame().height();
    // The GPS button goes 16 above the bubble's top, 12 more when belowIos7(): with target y 488
    // and button height 40, g = 488 - 40 - 16 = 432.
    moveBubbleAndGpsButton(target, target.origin.y - gh - 16 - (Context::current().belowIos7() ? 12 : 0));
}

// The bubble slides to its target while the GPS button (and with it the scale bar, step by step on
// the timer) moves to `g`.
void MapView::moveBubbleAndGpsButton(const kit::Rect& target, float g) {
    const float gh = gpsButton_->frame().height();
    // scaleViewY is where the scale bar stands now, 20 above the GPS button's bottom, and
    // scaleSpan is the distance to 20 above the button's new bottom: button y 500 to g 432 with
    // height 40 gives scaleViewY = 520 and scaleSpan = 40 + 432 - 20 - 520 = -68.
    scaleViewY = gpsButton_->frame().origin.y + gh - 20;
    gpsButtonY = g;
    scaleSpan = gh + g - 20 - scaleViewY;
    // Restarts the step count so timerFired walks the span from its start.
    increaseInterval = 0;
    // A weak pointer lets the view go while the animation is pending; the block then does nothing.
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    kit::Animator::animate(0.25, [weak, target, g] {
        if (auto v = weak.lock()) {
            v->locationPinInfoView_->setFrame(target);
            v->setGpsButtonY(g);
            v->resetZoomBtnsFrame();
        }
    });
    StartTimer();
}

void MapView::StartTimer() {
    // Invalidating the old timer keeps a single chain of steps running when the bubble moves again
    // before the last move ends.
    if (scaleTimer_) scaleTimer_->invalidate();
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    // A one-shot timer; timerFired schedules the next one for each step.
    scaleTimer_ = kit::Timer::schedule(0.01, false, [weak](kit::Timer&) {
        if (auto v = weak.lock()) v->timerFired();
    });
}

void MapView::timerFired() {
    increaseInterval += 1;
    // Ticks 1 to 10 move the scale bar a tenth of scaleSpan each: from 520 with span -68, tick 1
    // puts it at 513.2 and tick 10 at 452.
    if (increaseInterval <= 10) {
        if (tileEngine_) tileEngine_->setScaleTopLeftXY({10, scaleViewY + increaseInterval * scaleSpan / 10});
        StartTimer();
        return;
    }
    // The eleventh tick stores the final position as the next start and ends the chain.
    scaleViewY = gpsButtonY + gpsButton_->frame().height() - 20;
    if (scaleTimer_) scaleTimer_->invalidate();
    scaleTimer_.reset();
}

void MapView::removeLocationPinInfoView() {
    Context& c = Context::current();
    // The touch, long-press and locating flags are cleared even when no bubble is shown.
    c.setIsTouch(false);
    c.setIsLongPress(false);
    c.setIsLocating(false);
    auto bubble = locationPinInfoView_;
    if (bubble->superview() != this) return;
    locationPinInfoViewShowing = false;
    kit::Rect target = bubble->frame();
    // The target lies fully below the visible area.
    target.origin.y = bubbleBottomTop();
    if (!needResetZoomButtonPosition) {
        bubble->setFrame(target);
        return;
    }
    const float gh = gpsButton_->frame().height();
    // The GPS button returns to 64 plus its height above the view's bottom, 20 higher when
    // belowIos7().
    moveBubbleAndGpsButton(target, viewHeight() - 64 - gh - (Context::current().belowIos7() ? 20 : 0));
    bubble->removeFromSuperview();
}

void MapView::removeLocationPinInfoViewAndMapPoiPin() {
    // The pin goes even when no bubble is shown.
    removeMapPoiPin();
    auto bubble = locationPinInfoView_;
    if (bubble->superview() != this) return;
    locationPinInfoViewShowing = false;
    const float gh = gpsButton_->frame().height();
    // Same fields as moveBubbleAndGpsButton, but everything is set at once with no animation or
    // timer; the button ends 76 above the bottom and the scale bar goes straight to its final y, g
    // + gh - 20.
    scaleViewY = gpsButton_->frame().origin.y + gh - 20;
    const float g = viewHeight() - 76 - gh;
    gpsButtonY = g;
    scaleSpan = g + gh - 20 - scaleViewY;
    increaseInterval = 0;
    kit::Rect f = bubble->frame();
    f.origin.y = bubbleBottomTop();
    bubble->setFrame(f);
    setGpsButtonY(g);
    resetZoomBtnsFrame();
    if (tileEngine_) tileEngine_->setScaleTopLeftXY({10, g + gh - 20});
    bubble->removeFromSuperview();
}

void MapView::removeLocationPinInfoViewNotMapPoiPin() {
    // Detaches the bubble only; the pin, the Context flags, the GPS and zoom buttons and the scale
    // bar stay where they are.
    if (locationPinInfoView_->superview() != this) return;
    locationPinInfoViewShowing = false;
    locationPinInfoView_->removeFromSuperview();
}

void MapView::disappearLocationPinInfoView() {
    // Unlike removeLocationPinInfoView, nothing moves back and the Context flags are left for the
    // caller.
    removeMapPoiPin();
    locationPinInfoViewShowing = false;
    if (locationPinInfoView_->superview() == this) locationPinInfoView_->removeFromSuperview();
}

void MapView::addLocationPinInfoViewWithLocation(MapPoint t) {
    Context& c = Context::current();
    // The bubble's content follows the Context mode, checked in this order: locating shows the
    // device location with its accuracy, long press shows t with a new long-press pin, a label tap
    // shows t with the pin at the engine's label location; with no mode set nothing happens.
    if (c.getIsLocating()) {
        locationPinInfoView_->resetLocation(Context::current().deviceLocation(),
                                            static_cast<float>(Context::current().horizontalAccuracy()));
    } else if (c.getIsLongPress()) {
        addLongPressPinWithLocation(t);
        locationPinInfoView_->resetLocation(t, true);
    } else if (c.getIsTouch()) {
        addMapPoiPinWithLocation(tileEngine_ ? tileEngine_->getPinLabelLatlon() : MapPoint{});
        locationPinInfoView_->resetLocation(t, false);
    } else {
        return;
    }
    locationPinInfoViewShowing = true;
    auto bubble = locationPinInfoView_;
    if (bubble->superview() != this) addSubview(bubble);
    kit::Rect target = bubble->frame();
    target.origin.y = bubbleBottomTop() - target.height();
    bubble->layer.shadowOpacity = needResetZoomButtonPosition ? 0.7f : 0;
    // Placed at once, not animated.
    bubble->setFrame(target);
    if (!needResetZoomButtonPosition) return;
    const float gh = gpsButton_->frame().height();
    scaleViewY = gpsButton_->frame().origin.y + gh - 20;
    const float g = target.origin.y - gh - 16 - (Context::current().belowIos7() ? 12 : 0);
    gpsButtonY = g;
    scaleSpan = gh + g - 20 - scaleViewY;
    increaseInterval = 0;
    // scaleViewY + scaleSpan equals g + gh - 20, the scale bar's final place, reached here in one
    // step.
    if (tileEngine_) tileEngine_->setScaleTopLeftXY({10, scaleViewY + scaleSpan});
    setGpsButtonY(g);
    resetZoomBtnsFrame();
}
