/*
 * Keeps one MapTipView per MapTip, attaches it to the context's map view and plays a three-stage
 * pop-up scale animation on it. setState creates the view on first use, attaches it through
 * setTipView and then hands the content to the view; setHidden either shows the bubble with the
 * pop-up or cancels it. Each pop-up run carries a generation number, and stopAnimation or a new
 * run bumps it so that the callbacks of an older run stop.
 */
#include "mapscreen/mapview/map_tip.h"

#include "kit/ui/base/animator.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip_view.h"
#include "mapscreen/mapview/map_view.h"
#include "render/tile_engine.h"

void MapTip::setState(int state, std::shared_ptr<kit::AttributedString> object, std::function<void()> action,
                      MapPoint location, float offset) {
    // The view is created only on the first call; later calls pass the existing view, which
    // setTipView then ignores.
    std::shared_ptr<MapTipView> view = mapTipView_ ? mapTipView_ : MapTipView::init();
    setStateWithTipView(state, view);
    stopAnimation();
    // Any running pop-up is cancelled and the transform reset to identity before the new content
    // is laid out.
    mapTipView_->setState(state, std::move(object), std::move(action), location, offset);
}

void MapTip::setStateWithTipView(int state, const std::shared_ptr<MapTipView>& view) {
    state_ = state;
    setTipView(view);
}

void MapTip::setTipView(const std::shared_ptr<MapTipView>& view) {
    if (hasTipView_ && view == mapTipView_) return;
    auto map = Context::current().mapView();
    // On a repeat attach the old view is taken off the map before being added again; mapTipView_
    // is replaced only when empty, so the first view passed in stays.
    if (hasTipView_ && mapTipView_ && map) map->removeTipView(mapTipView_);
    if (!mapTipView_) mapTipView_ = view;
    hasTipView_ = true;
    if (map) map->addMapTipView(mapTipView_);
    mapTipView_->hidden = hidden_;
}

std::shared_ptr<kit::View> MapTip::tipView() const {
    return hasTipView_ ? mapTipView_ : nullptr;
}

bool MapTip::hidden() const { return hasTipView_ ? hidden_ : true; }

void MapTip::setHidden(bool hide) {
    if (mapTipView_ && hasTipView_) mapTipView_->hidden = hide;
    hidden_ = hide;
    if (hide && isShowAnimation_) stopAnimation();
    if (!hide && !isShowAnimation_) showWithAnimation();
}

void MapTip::showWithAnimation() {
    if (!hasTipView_) return;
    mapTipView_->hidden = false;
    mapTipView_->setTransform(kit::AffineTransform::scale(0.05f, 0.05f));
    isShowAnimation_ = true;
    runStage(++animationGeneration_, 0);
}

void MapTip::runStage(uint64_t generation, int stage) {
    // Starting from 5% size, the stages grow to 110%, shrink to 90% and settle at 100%, over 0.2,
    // 0.3 and 0.3 seconds.
    static constexpr double kDurations[] = {0.2, 0.3, 0.3};
    static constexpr float kScales[] = {1.1f, 0.9f, 1.0f};
    // A stage from an older run, or one arriving after the view is gone, stops here; once stage 2
    // has run, the pop-up is marked finished.
    if (generation != animationGeneration_ || !mapTipView_) return;
    if (stage > 2) {
        isShowAnimation_ = false;
        return;
    }
    std::weak_ptr<MapTipView> weak = mapTipView_;
    const float s = kScales[stage];
    kit::Animator::animate(
        kDurations[stage],
        [weak, s] {
            if (auto v = weak.lock()) v->setTransform(kit::AffineTransform::scale(s, s));
        },
        [self = weak_from_this(), generation, stage](bool) {
            if (auto tip = self.lock()) tip->runStage(generation, stage + 1);
        });
}

void MapTip::stopAnimation() {
    // Later stages of the running pop-up see a newer generation and stop.
    ++animationGeneration_;
    if (mapTipView_) {
        kit::Animator::removeAllAnimations(*mapTipView_);
        mapTipView_->setTransform(kit::AffineTransform::identity());
    }
    isShowAnimation_ = false;
}

void MapTip::resetBasePoint() {
    if (hasTipView_ && mapTipView_) mapTipView_->resetPosition();
}

void MapTip::makeWholeMapTipViewVisible() {
    if (!hasTipView_ || !mapTipView_) return;
    const kit::Rect f = mapTipView_->frame();
    const float w = Context::current().screenWidth();
    float dx = 0, dy = 0;
    // Keeps a 5-point margin at both sides and 130 points at the top. For example, with width 320
    // and a bubble reaching x 330, dx = 315 - 330 = -15, and the map is panned by that amount.
    if (f.maxX() > w - 5) {
        dx = (w - 5) - f.maxX();
    } else if (f.minX() < 5) {
        dx = 5 - f.minX();
    }
    if (f.minY() < 130) dy = 130 - f.minY();
    if (dx == 0 && dy == 0) return;
    if (auto engine = Context::current().tileEngine()) engine->panMapWithFrameX(dx, dy);
}
