/*
 * Shows the device-position marker and the map pins as image views in a view layered over the map.
 * The marker blinks between two images on a repeating timer, follows location and direction
 * updates, and stays hidden while the map show state is 2. Pins live in two parallel lists,
 * mapPins_ and pinImageViewArray_, and the same index is used for both; the add and remove methods
 * change the two lists together so that they stay aligned. Map refreshes reposition the marker and
 * the pins, and a tap is matched to the first pin view that contains it.
 */
#include "mapscreen/mapview/map_tip_overlay.h"

#include <cmath>

#include "kit/runloop/notification_center.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "context/context.h"
#include "render/tile_engine.h"

namespace {
kit::Point toPoint(MapPoint p) { return {p.x, p.y}; }
}  // namespace

MapTipOverlay::MapTipOverlay() {
    orientationImage_ = Context::current().image("orientationImage");
    orientationLightImage_ = Context::current().image("orientationLightImage");
    const float w = Context::current().screenWidth();
    const float h = Context::current().screenHeight();
    // The marker is sized from the orientation image, or 27x27 without one. Its origin centres a
    // 27-point box horizontally and within the screen height less 44, and it stays hidden until a
    // valid location arrives.
    kit::Size size = orientationImage_ ? orientationImage_->size() : kit::Size{kMarkerSize, kMarkerSize};
    currentPositionView_ = std::make_shared<kit::ImageView>(
        kit::Rect{(w - kMarkerSize) * 0.5f, (h - 45 + 1 - kMarkerSize) * 0.5f, size.width, size.height});
    currentPositionView_->image = orientationImage_;
    currentPositionView_->userInteractionEnabled = true;
    currentPositionView_->hidden = true;
    addSubview(currentPositionView_);
}

// Use init rather than the bare constructor: start calls shared_from_this, which works only once a
// shared_ptr owns the overlay.
std::shared_ptr<MapTipOverlay> MapTipOverlay::init() {
    auto overlay = std::make_shared<MapTipOverlay>();
    overlay->start();
    return overlay;
}

void MapTipOverlay::start() {
    scheduleBlinkTimer();
    // The observers capture only a weak pointer, so registering them does not keep the overlay
    // alive; the destructor removes them by address.
    std::shared_ptr<MapTipOverlay> self = std::static_pointer_cast<MapTipOverlay>(shared_from_this());
    std::weak_ptr<MapTipOverlay> weak = self;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self, kit::Application::kDidEnterBackgroundNotification,
                       [weak](const kit::Notification&) {
                           if (auto o = weak.lock()) o->invalidateBlinkTimer();
                       });
    center.addObserver(self, kit::Application::kWillEnterForegroundNotification,
                       [weak](const kit::Notification&) {
                           if (auto o = weak.lock()) o->scheduleBlinkTimer();
                       });
    LocationManager::addLocationUpdateAndFailObserverAndUpdateDirection(self);
}

// Teardown goes by raw pointer because shared_from_this no longer works inside the destructor.
MapTipOverlay::~MapTipOverlay() {
    invalidateBlinkTimer();
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    LocationManager::removeLocationUpdateAndFailObserverAndUpdateDirection(this);
}

void MapTipOverlay::scheduleBlinkTimer() {
    // A second foreground must not leave two timers running.
    invalidateBlinkTimer();
    std::weak_ptr<MapTipOverlay> weak = std::static_pointer_cast<MapTipOverlay>(shared_from_this());
    // Fires every 0.5 seconds; the weak capture means a timer outliving the overlay does nothing.
    changeImageTimer_ = kit::Timer::schedule(0.5, true, [weak](kit::Timer&) {
        if (auto o = weak.lock()) o->changeImage();
    });
}

void MapTipOverlay::invalidateBlinkTimer() {
    if (changeImageTimer_) changeImageTimer_->invalidate();
    changeImageTimer_.reset();
}

void MapTipOverlay::changeImage() {
    auto& view = *currentPositionView_;
    // Swaps only between the two known images; any other image, or none, is left as it is.
    if (view.image && view.image == orientationImage_) {
        view.image = orientationLightImage_;
    } else if (view.image && view.image == orientationLightImage_) {
        view.image = orientationImage_;
    }
    view.setNeedsDisplay();
}

void MapTipOverlay::showCurrPositionView() {
    if (currentPositionView_->hidden) currentPositionView_->hidden = false;
}

void MapTipOverlay::hideCurrPositonView() { currentPositionView_->hidden = true; }

void MapTipOverlay::ajustPositionView() {
    const MapPoint position = Context::current().deviceLocation();
    // An invalid device position hides the marker instead of moving it.
    if (!Context::isValidPosition(position)) {
        hideCurrPositonView();
        return;
    }
    currentPositionView_->setCenter(toPoint(Context::current().framePoint(position)));
}

void MapTipOverlay::bringPosImageToFront() { bringSubviewToFront(currentPositionView_.get()); }

bool MapTipOverlay::touchedPosIconWith(kit::Point p) const {
    const kit::Point c = currentPositionView_->center();
    const float half = kMarkerSize * 0.5f;
    return std::fabs(p.x - c.x) <= half && std::fabs(p.y - c.y) <= half;
}

void MapTipOverlay::handleLocationUpdateEvent(MapPoint) {
    // Show state 2 keeps the marker hidden, matching handleMapStateChanged.
    if (mapShowState_ == 2) return;
    if (!Context::isValidPosition(Context::current().deviceLocation())) return;
    showCurrPositionView();
    ajustPositionView();
}

void MapTipOverlay::handleLocationFailEvent() { hideCurrPositonView(); }

void MapTipOverlay::updateDirection(double direction) {
    auto engine = Context::current().tileEngine();
    const double map = engine ? engine->getDirection() : 0;
    // The rotation is the map direction minus the device heading; for example, map 0.5 and heading
    // 0.2 give 0.3. Without a tile engine the map direction counts as 0.
    currentPositionView_->setTransform(kit::AffineTransform::rotation(static_cast<float>(map - direction)));
}

void MapTipOverlay::handleMapStateChanged(int state) {
    mapShowState_ = state;
    if (state == 2) {
        hideCurrPositonView();
    } else if (Context::isValidPosition(Context::current().deviceLocation())) {
        showCurrPositionView();
    }
}

void MapTipOverlay::handleMapRefreshed() {
    ajustPositionView();
    resetPinImageViewsPostion();
}

void MapTipOverlay::handleRotateWithZRotation(float) {
    updateDirection(Context::current().deviceDirection());
}

void MapTipOverlay::placeByRule(kit::ImageView& view, const MapPin& pin) const {
    const MapPoint p = Context::current().framePoint(pin.location);
    // A non-zero alignment centres the view on the point. Alignment 0 lifts the view by half its
    // image height so that its bottom sits on the point, then shifts it by offsetY. For example, a
    // 40-tall image at y 200 with offsetY 0 is centred at y 180.
    if (pin.aligment != 0) {
        view.setCenter({p.x, p.y});
        return;
    }
    const float height = view.image ? view.image->size().height : 0;
    view.setCenter({p.x, p.y - height * 0.5f + pin.offsetY});
}

std::shared_ptr<kit::ImageView> MapTipOverlay::addPinImageView(const std::shared_ptr<MapPin>& pin) {
    if (!pin) return nullptr;
    std::shared_ptr<kit::ImageView> view = pin->imageView();
    // A pin that brings its own view is added as it is; otherwise a view is built from the pin's
    // image and placed by rule.
    if (!view) {
        kit::Size size = pin->image ? pin->image->size() : kit::Size{};
        view = std::make_shared<kit::ImageView>(kit::Rect{0, 0, size.width, size.height});
        view->image = pin->image;
        placeByRule(*view, *pin);
    }
    addSubview(view);
    // View and pin are appended together, so an index into one list stays valid for the other.
    pinImageViewArray_.push_back(view);
    mapPins_.addMapPin(pin);
    return view;
}

std::shared_ptr<kit::ImageView> MapTipOverlay::addPinImageViewWithPopupAnimation(
    const std::shared_ptr<MapPin>& pin) {
    auto view = addPinImageView(pin);
    if (view) showPopupAnimation(*view);
    return view;
}

std::shared_ptr<kit::ImageView> MapTipOverlay::addPinImageViewWithFallingAnimation(
    const std::shared_ptr<MapPin>& pin) {
    auto view = addPinImageView(pin);
    if (view) showFallingAnimation(*view);
    return view;
}

void MapTipOverlay::addPinImageViews(const MapPins& pins) {
    for (const auto& pin : pins.pins) addPinImageView(pin);
}

void MapTipOverlay::syncronizeMapPin(const std::shared_ptr<MapPin>& pin) {
    const uint32_t index = mapPins_.getPinIndex(pin);
    // Only an index inside the view list is used.
    if (index >= pinImageViewArray_.size()) return;
    auto& view = *pinImageViewArray_[index];
    // Centres the view directly on the pin's screen point, without placeByRule's alignment lift.
    view.setCenter(toPoint(Context::current().framePoint(pin->location)));
    view.image = pin->image;
    view.hidden = pin->hidden;
    view.setNeedsDisplay();
}

void MapTipOverlay::removePinImageView(const std::shared_ptr<MapPin>& pin) {
    const uint32_t index = mapPins_.getPinIndex(pin);
    if (index == MapPins::kNotFound) return;
    // The pin and its view are removed at the same index, keeping the lists aligned.
    mapPins_.removeMapPinAtIndex(index);
    if (index < pinImageViewArray_.size()) {
        pinImageViewArray_[index]->removeFromSuperview();
        pinImageViewArray_.erase(pinImageViewArray_.begin() + index);
    }
}

void MapTipOverlay::removePinImageViews(const MapPins& pins) {
    // A copy: the list may be the overlay's own.
    const auto list = pins.pins;
    for (const auto& pin : list) removePinImageView(pin);
}

void MapTipOverlay::removeLastPinImageView() {
    // The pin and its view go together, so the two lists stay the same length.
    if (auto last = mapPins_.getLastMapPin()) removePinImageView(last);
}

void MapTipOverlay::removeAllPinImageViews() {
    // Both lists are emptied together.
    for (auto& view : pinImageViewArray_) view->removeFromSuperview();
    pinImageViewArray_.clear();
    mapPins_.clearPin();
}

void MapTipOverlay::focusWithIndex(uint32_t index) {
    if (index >= pinImageViewArray_.size()) return;
    bringSubviewToFront(pinImageViewArray_[index].get());
}

void MapTipOverlay::focusAndPopupWithIndex(uint32_t index) {
    if (index >= pinImageViewArray_.size()) return;
    focusWithIndex(index);
    // The view is raised to the front before its pop-up runs.
    showPopupAnimation(*pinImageViewArray_[index]);
}

void MapTipOverlay::focusAndPopupWithMapPin(const std::shared_ptr<MapPin>& pin) {
    if (!pin) return;
    const uint32_t index = mapPins_.getPinIndex(pin);
    if (index != MapPins::kNotFound) focusAndPopupWithIndex(index);
}

void MapTipOverlay::bringPinToFront(int index) {
    if (index >= 0 && static_cast<size_t>(index) < pinImageViewArray_.size())
        bringSubviewToFront(pinImageViewArray_[static_cast<size_t>(index)].get());
}

void MapTipOverlay::rearrangeAllPins() {
    for (auto& view : pinImageViewArray_) bringSubviewToFront(view.get());
}

bool MapTipOverlay::isPoint(kit::Point p, const kit::View& view) {
    const kit::Rect f = view.frame();
    const kit::Point c = view.center();
    // Tests against the frame size around the centre, edges included. For example, a 20x30 view
    // centred at (100,100) covers x 90 to 110 and y 85 to 115.
    return std::fabs(p.x - c.x) <= f.width() * 0.5f && std::fabs(p.y - c.y) <= f.height() * 0.5f;
}

int MapTipOverlay::getClickedPinImageViewIndexWithLocation(MapPoint location) const {
    const kit::Point p = toPoint(Context::current().framePoint(location));
    // Scans in add order and returns the first hit, so among overlapping pins the earliest added
    // wins, even when a later one is drawn in front.
    for (size_t i = 0; i < pinImageViewArray_.size(); ++i)
        if (isPoint(p, *pinImageViewArray_[i])) return static_cast<int>(i);
    return -1;
}

void MapTipOverlay::handleLocationTouched(MapPoint location) {
    const int hit = getClickedPinImageViewIndexWithLocation(location);
    // The hit is also checked against the pin list before the pin is read from it.
    if (hit < 0 || static_cast<size_t>(hit) >= mapPins_.count()) return;
    const auto index = static_cast<uint32_t>(hit);
    std::shared_ptr<MapPin> pin = mapPins_.pins[index];
    if (pin->showFocusAnimation) {
        focusAndPopupWithIndex(index);
    } else {
        focusWithIndex(index);
    }
    // The pin's click command runs after the focus change.
    if (pin->clickCommand) pin->clickCommand->execute();
}

void MapTipOverlay::resetPinImageViewsPostion() {
    // Only indexes present in both lists are repositioned.
    const size_t n = std::min(pinImageViewArray_.size(), mapPins_.count());
    for (size_t i = 0; i < n; ++i) {
        const auto& pin = mapPins_.pins[i];
        // A pin whose own view implements PinPositionResetting places itself; any other pin's view
        // is placed by the alignment rule.
        if (auto* own = dynamic_cast<PinPositionResetting*>(pin->imageView().get())) {
            own->resetPosition();
        } else {
            placeByRule(*pinImageViewArray_[i], *pin);
        }
    }
}

void MapTipOverlay::showPopupAnimation(kit::View& view) {
    const kit::Point c = view.center();
    const float bottom = view.frame().maxY();
    // The bottom is read before scaling. The view starts at 10% size with its centre 7 above that
    // bottom, then grows back to full size at the original centre over 0.4 seconds.
    view.setTransform(kit::AffineTransform::scale(0.1f, 0.1f));
    view.setCenter({c.x, bottom - 7});
    std::weak_ptr<kit::View> weak = view.shared_from_this();
    // The weak capture skips the change if the view is destroyed before the animation block runs.
    kit::Animator::animate(0.4, [weak, c] {
        if (auto v = weak.lock()) {
            v->setTransform(kit::AffineTransform::identity());
            v->setCenter(c);
        }
    });
}

void MapTipOverlay::showFallingAnimation(kit::View& view) {
    const kit::Point c = view.center();
    const float h = view.frame().height();
    // Starts with its centre half its height above y 0, so its bottom edge sits at the top of the
    // overlay, and drops to the original centre over 0.3 seconds.
    view.setCenter({c.x, -h * 0.5f});
    std::weak_ptr<kit::View> weak = view.shared_from_this();
    kit::Animator::animate(0.3, [weak, c] {
        if (auto v = weak.lock()) v->setCenter(c);
    });
}
