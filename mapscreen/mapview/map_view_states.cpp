// The shared map view's location states and its handlers of map events and location updates.
#include <cmath>

#include "kit/device/location_provider.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_views.h"

namespace {
// Wraps a map point as a kit::Point for a notification payload.
kit::Value pointValue(MapPoint p) { return kit::Value(kit::Point{p.x, p.y}); }
void post(const char* name, kit::Value object = {}) {
    kit::NotificationCenter::defaultCenter().post(name, std::move(object));
}
bool servicesEnabled() {
    Context& c = Context::current();
    // With no location manager the services count as enabled, so no alert is raised for them.
    if (!c.locationManager() || !c.locationManager()->locationManager()) return true;
    return c.locationManager()->locationManager()->servicesEnabled();
}
}  // namespace

void MapView::setGpsBackground(const std::string& key) {
    gpsButton_->setBackgroundImage(Context::current().image(key));
}

void MapView::hideMapTip() {
    if (auto tip = Context::current().mapTip()) tip->setHidden(true);
}

void MapView::performSelectorToSubviewsOfMapViews(const std::function<void(MapTipOverlay&)>& call) {
    // Only the pin overlay receives the call; with none, nothing happens.
    if (auto overlay = getMapPinOverlay()) call(*overlay);
}

void MapView::showAlert(const std::string& message) {
    auto self = std::static_pointer_cast<MapView>(shared_from_this());
    auto alert = kit::AlertView::create("", message, std::weak_ptr<kit::AlertViewDelegate>(self), nullptr,
                                        {Context::current().text("ok")});
    alert->show();
    // The alert is also kept in the Context's alert list when there is one.
    if (auto* alerts = Context::current().alertViews()) alerts->push_back(alert);
}

void MapView::gpsButtonClicked() {
    std::string message;
    // The message is only noted here: a (0, 0) location is checked first and shows the locating
    // animation with no alert, and handleLocationUpdateEvent finishes the press once a fix
    // arrives.
    if (!servicesEnabled()) message = Context::current().text("checkGpsAvailable");
    const MapPoint p = Context::current().deviceLocation();
    if (p.x == 0 && p.y == 0) {
        setGpsBackground("locatingBackgroundImage");
        hideLocatingImageView(false);
        return;
    }
    // Both coordinates negative means no location can be had; any message stops the switch.
    if (p.x < 0 && p.y < 0) message = Context::current().text("cannotGetLocationNow");
    if (!message.empty()) {
        showAlert(message);
        return;
    }
    switchLoactionState();
}

void MapView::switchLoactionState() {
    // Any pinned label goes first. The state cycles common to following, following to compass,
    // compass back to following, so after the first press the button toggles between following and
    // compass.
    removeMapPoiPin();
    Context& c = Context::current();
    if (gpsButtonState_ == kCommon) {
        Context::current().addRecord("EBF");
        const MapPoint p = Context::current().deviceLocation();
        if (p.x == 0 && p.y == 0) return;
        c.setIsLocating(true);
        c.setIsTouch(false);
        c.setIsLongPress(false);
        hideLocatingImageView(true);
        gpsButtonState_ = kFollowing;
        // Following starts at zoom level 15 or closer; a closer zoom is kept.
        if (MapEngine* engine = Context::current().mapEngine().get(); engine && engine->getZoomLevel() < 15 && tileEngine_)
            tileEngine_->zoomToLevel(15);
        if (tileEngine_) tileEngine_->panToLocation(p);
        getMapPinOverlay()->bringPosImageToFront();
        setGpsBackground("locationImage");
        refreshPosTipView();
        hideMapTip();
        // The bubble shows the device location only while the GPS button is visible and
        // needPopLocationPinViewLocateResult is set; otherwise bubble and locating flag are
        // cleared.
        if (!gpsButton_->hidden && needPopLocationPinViewLocateResult) {
            locationPinInfoView_->resetLocation(p, static_cast<float>(Context::current().horizontalAccuracy()));
            addLocationPinInfoView();
        } else {
            disappearLocationPinInfoView();
            c.setIsLocating(false);
        }
    } else if (gpsButtonState_ == kFollowing) {
        Context::current().addRecord("DAI");
        hideLocatingImageView(true);
        gpsButtonState_ = kCompass;
        lightImageView_->hidden = false;
        setGpsBackground("rotateImage");
        refreshPosTipView();
        hideMapTip();
        // isSouthing_ is true only in compass state; handleLongPressed reads it.
        isSouthing_ = true;
        if (tileEngine_) tileEngine_->moveMapToLocation(Context::current().deviceLocation());
        addCompass();
        rotateToDirection(Context::current().deviceDirection());
    } else {
        Context::current().addRecord("DAJ");
        hideLocatingImageView(true);
        refreshPosTipView();
        setFollowState();
        rotateToDirection(0);
    }
    // Every branch notifies observers and the pin overlay of the new state.
    post(kLocationButtonClicked);
    handleMapStateChanged(gpsButtonState_);
}

void MapView::setFollowState() {
    removeCompass();
    gpsButtonState_ = kFollowing;
    setGpsBackground("locationImage");
    lightImageView_->hidden = true;
    isSouthing_ = false;
    hideMapTip();
    getMapPinOverlay()->bringPosImageToFront();
}

void MapView::setCommonState() {
    // Returning early leaves the state unchanged, which is how enterCommonStateIfNot sees that
    // nothing changed.
    if (gpsButtonState_ == kCommon) return;
    removeCompass();
    gpsButtonState_ = kCommon;
    setGpsBackground("unLocationImage");
    isSouthing_ = false;
    lightImageView_->hidden = true;
}

void MapView::enterCommonStateIfNot() {
    const int old = gpsButtonState_;
    setCommonState();
    // The overlay is told only on a real change.
    if (old != gpsButtonState_) handleMapStateChanged(gpsButtonState_);
}

void MapView::enterInitState() {
    enterCommonStateIfNot();
    rotateToDirection(0);
    removeLocationPinInfoViewAndMapPoiPin();
}

void MapView::handleMapStateChanged(int state) {
    // Compass state hides the tip.
    if (state == kCompass) hideMapTip();
    performSelectorToSubviewsOfMapViews([state](MapTipOverlay& o) { o.handleMapStateChanged(state); });
}

void MapView::changeImage() {
    if (gpsButtonState_ != kCompass) return;
    auto& view = *lightImageView_;
    // Flips between the two rotate images; from any other image, or none, it goes to
    // positionRotateImage_, so successive calls alternate plain, light, plain, light.
    view.image = view.image && view.image == positionRotateImage_ ? positionRotateLightImage_ : positionRotateImage_;
    view.setNeedsDisplay();
}

void MapView::addCompass() {
    compassPin_.reset();
    // The image key ends with isIpad() written as a number.
    const std::string key = "compassImage" + std::to_string(Context::current().isIpad());
    compassPin_ = MapPin::initWithImage(Context::current().image(key), Context::current().deviceLocation(), 0, 0, nullptr);
    // The compass is a tile-engine pin at the device location, moved later by
    // handleLocationUpdateEvent.
    if (tileEngine_) tileEngine_->addPin(compassPin_, TileEngine::kPinOverlay);
    refreshMap();
}

void MapView::removeCompass() {
    if (!compassPin_) return;
    if (tileEngine_) tileEngine_->removePin(compassPin_, TileEngine::kPinOverlay);
    compassPin_.reset();
    refreshMap();
}

void MapView::hideLocatingImageView(bool hide) {
    locatingImageView_->hidden = hide;
    // Showing the view starts its repeating shake; hiding it removes every animation on it.
    if (hide) {
        stopAnimation();
    } else {
        startAnimation();
    }
}

void MapView::startAnimation() {
    kit::Animator::addAnimation(*locatingImageView_, "shakeAnimation", 0.8, true);
    locatingImageView_->setAlpha(1);
}

void MapView::stopAnimation() { kit::Animator::removeAllAnimations(*locatingImageView_); }

void MapView::refreshPosTipView() {
    // The tip shows the map view's own text now, which no borrower's release may hide.
    loans_.tipOwner = 0;
    if (auto tip = Context::current().mapTip())
        tip->setState(2, nullptr, nullptr, Context::current().deviceLocation(), 0);
}

// --- Location service ---

void MapView::handleLocationUpdateEvent(MapPoint p) {
    // Only following and compass states keep the map on the device, moving the compass pin with
    // it.
    if (gpsButtonState_ == kFollowing || gpsButtonState_ == kCompass) {
        if (MapEngine* engine = Context::current().mapEngine().get()) engine->moveMapToLocation(p);
        if (compassPin_) {
            compassPin_->setLocation(p);
            if (tileEngine_) tileEngine_->syncronizeMapPin(compassPin_, TileEngine::kPinOverlay);
        }
        refreshMap();
    }
    // gpsButtonClicked shows the locating view while no fix exists, so a visible one means this
    // update completes that press.
    if (!locatingImageView_->hidden) switchLoactionState();
}

void MapView::handleLocationFailEvent() {
    setCommonState();
    // The locating view keeps shaking while shown, as no fix came.
    if (!locatingImageView_->hidden) startAnimation();
}

void MapView::updateDirectionWithDirectionNumber(std::optional<double> direction) {
    // An absent direction, or any state but compass, leaves the rotation unchanged.
    if (direction && gpsButtonState_ == kCompass) rotateToDirection(*direction);
}

// --- Map events ---

void MapView::handleMoveBegin() {
    // Dragging closes the bubble only when it shows the device location; a label or long-press
    // bubble stays.
    if (Context::current().getIsLocating()) removeLocationPinInfoView();
    enterCommonStateIfNot();
    post(kMovedBegin);
}

void MapView::handleMovedOff(kit::Size stepInPixels) {
    // A factor of zero or less, or no tile engine, counts as 1: with factor 2 a step of (40, 20)
    // pixels is posted as (20, 10).
    const float f = tileEngine_ ? tileEngine_->displaySizeToFrameSizeFactor() : 1;
    const float k = f > 0 ? f : 1;
    post(kMovedOff, kit::Value(kit::Size{stepInPixels.width / k, stepInPixels.height / k}));
}

void MapView::handleMovedEnd() {
    MapEngine* engine = Context::current().mapEngine().get();
    if (engine) {
        // A centre outside every city keeps the city chosen before.
        if (auto city = engine->getCurrentCityName(); city && !city->empty()) Context::current().setSelectedCity(*city);
    }
    post(kMovedEnd);
}

void MapView::handleMapRefreshed() {
    auto tip = Context::current().mapTip();
    // Only a visible tip is re-anchored to the new map position.
    if (tip && !tip->hidden()) tip->resetBasePoint();
    performSelectorToSubviewsOfMapViews([](MapTipOverlay& o) { o.handleMapRefreshed(); });
}

void MapView::handlePinLabelUpdated(MapPoint location) { updateMapPoiPinWithLocation(location); }

void MapView::handleRotateWithZRotation(float r) {
    // Beyond 0.017 either way the north button shows and p_enterNonDueNorth runs once each time it
    // appears; within that range the button hides. Any rotation leaves following or compass state.
    if (r > 0.017f || r < -0.017f) {
        if (pointToNorthButton_->hidden) {
            pointToNorthButton_->hidden = false;
            p_enterNonDueNorth();
        }
    } else {
        pointToNorthButton_->hidden = true;
    }
    pointToNorthButton_->setTransform(kit::AffineTransform::rotation(r));
    enterCommonStateIfNot();
    performSelectorToSubviewsOfMapViews([r](MapTipOverlay& o) { o.handleRotateWithZRotation(r); });
}

void MapView::handleManualZoom() {
    manualZoom = true;
    // A zoom from the zoom buttons keeps the location state and the bubble; handleZoomEnd clears
    // manualButtonZoom afterwards.
    if (!manualButtonZoom) {
        enterCommonStateIfNot();
        removeLocationPinInfoView();
    }
    handleZoom();
    post(kManualZoom);
}

void MapView::handleProgramZoom() {
    // A program zoom also sets manualZoom but never leaves the location state.
    manualZoom = true;
    handleZoom();
    setZoomBtnEnable();
}

void MapView::handleZoom() { setZoomBtnEnable(); }

void MapView::handleZoomEnd() {
    setZoomBtnEnable();
    manualButtonZoom = false;
}

void MapView::handleLocationTouched(MapPoint t) {
    MapEngine* engine = Context::current().mapEngine().get();
    Context& c = Context::current();
    const MapPoint s = Context::current().framePoint(t);
    auto overlay = getMapPinOverlay();
    // A tap on the hidden marker's spot counts too.
    const bool onMarker = overlay->touchedPosIconWith({s.x, s.y});
    // A tap on the marker opens the location bubble under the same condition as
    // switchLoactionState.
    if (onMarker) {
        if (!gpsButton_->hidden && needPopLocationPinViewLocateResult) {
            locationPinInfoView_->resetLocation(t, static_cast<float>(Context::current().horizontalAccuracy()));
            addLocationPinInfoView();
        } else {
            disappearLocationPinInfoView();
            c.setIsLocating(false);
        }
    }
    // The state is read before leaving it, so a tap that ends compass state does not also pin a
    // label.
    const int old = gpsButtonState_;
    enterCommonStateIfNot();
    overlay->handleLocationTouched(t);
    if (engine) {
        if (auto city = engine->getCurrentCityName(); city && !city->empty()) c.setSelectedCity(*city);
    }
    const int hit = overlay->getClickedPinImageViewIndexWithLocation(t);
    // A label is pinned only when the tap hit no pin image view and not the marker; with the flag
    // set, a tap on an empty spot clears pin and bubble.
    if (needPopLocationPinViewTouchResult && hit < 0 && !onMarker) {
        if (tileEngine_ && tileEngine_->pinPoiLabelWithPoint(t) && old != kCompass) {
            Context::current().addRecord("DAK");
            c.setIsTouch(true);
            c.setIsLongPress(false);
            c.setIsLocating(false);
            const MapPoint l = tileEngine_->getPinLabelLatlon();
            c.setMapPinLocation(std::make_pair(static_cast<double>(l.x), static_cast<double>(l.y)));
            // The map pans first when the label sits near an edge; pin and bubble come in the
            // callback, and a bubble already showing just takes the new content.
            std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
            resetMapPointPinWithLocation(l, [weak, l] {
                auto v = weak.lock();
                if (!v) return;
                v->addMapPoiPinWithLocation(l);
                v->locationPinInfoView_->resetLocation(l, false);
                if (!v->locationPinInfoViewShowing) v->addLocationPinInfoView();
            });
        } else {
            removeMapPoiPin();
            removeLocationPinInfoView();
        }
    }
    // Posted for every tap, whatever was hit.
    post(kLocationTouched, pointValue(t));
}

void MapView::handleLongPressed(MapPoint t) {
    // isSouthing_ is true only in compass state and must be read before enterCommonStateIfNot
    // clears it; a long press that ends compass state only closes the bubble and posts nothing.
    const bool wasCompass = isSouthing_;
    enterCommonStateIfNot();
    if (wasCompass) {
        removeLocationPinInfoView();
        return;
    }
    post(kLongPressed, pointValue(t));
    if (!needPopLocationPinViewLongPressResult) return;
    Context::current().addRecord("DAN");
    removeMapPoiPin();
    Context& c = Context::current();
    c.setIsTouch(false);
    c.setIsLocating(false);
    c.setIsLongPress(true);
    // Context records the pressed point as the pinned location.
    c.setMapPinLocation(std::make_pair(static_cast<double>(t.x), static_cast<double>(t.y)));
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    resetMapPointPinWithLocation(t, [weak, t] {
        auto v = weak.lock();
        if (!v) return;
        v->addLongPressPinWithLocation(t);
        v->locationPinInfoView_->resetLocation(t, true);
        if (!v->locationPinInfoViewShowing) v->addLocationPinInfoView();
    });
}

// --- Observers ---

void MapView::addMapViewObserver(const std::shared_ptr<MapViewObserver>& observer) {
    if (!observer) return;
    auto& center = kit::NotificationCenter::defaultCenter();
    std::weak_ptr<MapViewObserver> weak = observer;
    // The lambda holds center and observer by reference and runs only within this call; each
    // registered handler keeps just a weak pointer and does nothing once the observer is gone.
    const auto route = [&center, &observer, weak](const char* name,
                                                  void (MapViewObserver::*handler)(const kit::Notification&)) {
        center.addObserver(observer, name, [weak, handler](const kit::Notification& n) {
            if (auto o = weak.lock()) ((*o).*handler)(n);
        });
    };
    route(kMovedOff, &MapViewObserver::handleMovedOffNotification);
    route(kLocationButtonClicked, &MapViewObserver::handleLocationButtonClickedNotification);
    route(kMovedEnd, &MapViewObserver::handleMovedEndNotification);
    route(kMovedBegin, &MapViewObserver::handleMovedBeginNotification);
    route(kLongPressed, &MapViewObserver::handleLongPressedNotification);
    route(kManualZoom, &MapViewObserver::handleManualZoomNotification);
    route(kLocationTouched, &MapViewObserver::handleLocationTouchedNotification);
}

void MapView::removeMapViewObserver(const MapViewObserver* observer) {
    auto& center = kit::NotificationCenter::defaultCenter();
    // The same seven names that addMapViewObserver registers.
    for (const char* name : {kMovedOff, kLocationButtonClicked, kMovedEnd, kMovedBegin, kLongPressed, kManualZoom,
                             kLocationTouched})
        center.removeObserver(observer, name);
}

void MapView::addMapViewTouchObserver(const std::shared_ptr<void>& observer, kit::NotificationCenter::Handler h) {
    // Only kLocationTouched; a null observer is ignored.
    if (observer) kit::NotificationCenter::defaultCenter().addObserver(observer, kLocationTouched, std::move(h));
}

void MapView::removeMapViewTouchObserver(const void* observer) {
    kit::NotificationCenter::defaultCenter().removeObserver(observer, kLocationTouched);
}

void MapView::addMapViewDistanceMeasuringObserver(const std::shared_ptr<void>& observer,
                                                  kit::NotificationCenter::Handler h) {
    // A null observer is ignored.
    if (observer) kit::NotificationCenter::defaultCenter().addObserver(observer, kDistanceMeasuring, std::move(h));
}

void MapView::removeMapViewDistanceMeasuringObserver(const void* observer) {
    kit::NotificationCenter::defaultCenter().removeObserver(observer, kDistanceMeasuring);
}
