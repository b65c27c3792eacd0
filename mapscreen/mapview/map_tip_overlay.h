// The transparent layer over the map that shows the blinking device-position marker and pins as
// image views, follows every map refresh and hit-tests taps against the pin views.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "context/location_manager.h"
#include "kit/ui/controls/image_view.h"
#include "mapscreen/mapview/map_pins.h"

namespace kit {
class Timer;
}

// A pin's own view that places itself after a map refresh.
class PinPositionResetting {
public:
    virtual ~PinPositionResetting() = default;
    virtual void resetPosition() = 0;
};

class MapTipOverlay : public kit::View, public LocationEventHandleProtocol {
public:
    static constexpr float kMarkerSize = 27;

    // Builds the hidden marker; start() then begins the blink and the observations.
    MapTipOverlay();
    static std::shared_ptr<MapTipOverlay> init();
    ~MapTipOverlay() override;
    std::string className() const override { return "MapTipOverlay"; }

    // Blink timer: one at most; the application's background and foreground stop and restart it.
    void scheduleBlinkTimer();
    void invalidateBlinkTimer();
    bool blinkTimerRunning() const { return changeImageTimer_ != nullptr; }
    void changeImage();

    // Device-position marker.
    void showCurrPositionView();
    void hideCurrPositonView();
    void ajustPositionView();
    void bringPosImageToFront();
    // Within 13.5 points of the marker's centre on both axes, visible or not.
    bool touchedPosIconWith(kit::Point screenPoint) const;
    const std::shared_ptr<kit::ImageView>& currentPositionView() const { return currentPositionView_; }

    // Location service.
    void handleLocationUpdateEvent(MapPoint location) override;
    void handleLocationFailEvent() override;
    void updateDirection(double direction) override;

    // Map events forwarded by the shared map view.
    void handleMapStateChanged(int state);
    void handleMapRefreshed();
    void handleRotateWithZRotation(float radians);
    void handleLocationTouched(MapPoint location);

    // Pins.
    std::shared_ptr<kit::ImageView> addPinImageView(const std::shared_ptr<MapPin>& pin);
    std::shared_ptr<kit::ImageView> addPinImageViewWithPopupAnimation(const std::shared_ptr<MapPin>& pin);
    std::shared_ptr<kit::ImageView> addPinImageViewWithFallingAnimation(const std::shared_ptr<MapPin>& pin);
    void addPinImageViews(const MapPins& pins);
    void syncronizeMapPin(const std::shared_ptr<MapPin>& pin);
    void removePinImageView(const std::shared_ptr<MapPin>& pin);
    void removePinImageViews(const MapPins& pins);
    void removeLastPinImageView();
    void removeAllPinImageViews();
    void focusWithIndex(uint32_t index);
    void focusAndPopupWithIndex(uint32_t index);
    void focusAndPopupWithMapPin(const std::shared_ptr<MapPin>& pin);
    void bringPinToFront(int index);
    void rearrangeAllPins();
    // Index of the earliest-added pin view that contains the tapped position, or -1.
    int getClickedPinImageViewIndexWithLocation(MapPoint location) const;
    static bool isPoint(kit::Point point, const kit::View& view);
    void resetPinImageViewsPostion();
    void showPopupAnimation(kit::View& view);
    void showFallingAnimation(kit::View& view);

    const MapPins& mapPins() const { return mapPins_; }
    const std::vector<std::shared_ptr<kit::ImageView>>& pinImageViewArray() const {
        return pinImageViewArray_;
    }
    int mapShowState() const { return mapShowState_; }

private:
    void placeByRule(kit::ImageView& view, const MapPin& pin) const;
    void start();

    std::shared_ptr<kit::ImageView> currentPositionView_;
    std::shared_ptr<kit::Image> orientationImage_;
    std::shared_ptr<kit::Image> orientationLightImage_;
    std::shared_ptr<kit::Timer> changeImageTimer_;
    int mapShowState_ = 0;
    std::vector<std::shared_ptr<kit::ImageView>> pinImageViewArray_;
    MapPins mapPins_;
};
