// Picking a place by moving the shared map under a fixed centre marker: a route's start or end,
// or a frequent place. Confirm hands the place name under the marker and the map centre out.
#pragma once

#include <memory>
#include <string>

#include "engine/map_engine.h"
#include "mapscreen/mapview/map_state_snapshot.h"
#include "mapscreen/mapview/map_view.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class Button;
class ImageView;
class Label;
class Timer;
class View;
}  // namespace kit

// Receives the picked place when confirm is tapped: the name shown in the bar and the map centre
// from the last refresh.
class SelectPointOnMapViewDelegate {
public:
    virtual ~SelectPointOnMapViewDelegate() = default;
    virtual void didSelectPinViewText(const std::string& name, MapPoint location) = 0;
};

class SelectPointOnMapView : public BaseViewController, public MapViewObserver {
public:
    // Takes the map's snapshot at once. Type 0 start, 1 end, any other a place.
    SelectPointOnMapView(std::weak_ptr<SelectPointOnMapViewDelegate> delegate, int pinTitleType);
    ~SelectPointOnMapView() override;
    std::string className() const override { return "SelectPointOnMapView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Moving off, long press and location touch refresh only the city strip; moving end and manual
    // zoom also refresh the place name.
    void handleMovedOffNotification(const kit::Notification&) override { setCurrentCityLabelText(); }
    void handleLongPressedNotification(const kit::Notification&) override { setCurrentCityLabelText(); }
    void handleLocationTouchedNotification(const kit::Notification&) override { setCurrentCityLabelText(); }
    void handleMovedEndNotification(const kit::Notification&) override;
    void handleManualZoomNotification(const kit::Notification&) override;

    void confirmButtonClicked();
    void setCurrentCityLabelText();
    void setCurrentCityLabelTextByCityName(const std::optional<std::string>& name);
    void updateLabelImgViewContent();
    void removeLongPressTipImageViewFromSuperview();

    // Held weakly, so a delegate that is gone is not told of the confirm.
    std::weak_ptr<SelectPointOnMapViewDelegate> delegate;
    const std::string& poiName() const { return poiName_; }
    MapPoint poiLocation() const { return poiLocation_; }
    const std::shared_ptr<kit::Label>& currentCityLabel() const { return currentCityLabel_; }
    const std::shared_ptr<kit::Label>& captionLabel() const { return captionLabel_; }
    const std::shared_ptr<kit::ImageView>& longPressTipImageView() const { return longPressTipImageView_; }
    const std::shared_ptr<kit::ImageView>& selectPointImageView() const { return selectPointImageView_; }

private:
    void p_addBottomView();

    std::shared_ptr<kit::Label> currentCityLabel_;
    std::shared_ptr<kit::View> currentCityTip_;
    // Read by the constructor for the hint picture and by p_addBottomView for the caption.
    int pinTitleType_;
    std::shared_ptr<kit::ImageView> longPressTipImageView_;
    // Set in viewDidLoad and reset when it fires; its callback holds the screen only weakly.
    std::shared_ptr<kit::Timer> longPressTipImageViewTimer_;
    // The city id the strip last showed; starts at 0.
    int mapCityId_ = 0;
    std::shared_ptr<kit::ImageView> selectPointImageView_;
    std::shared_ptr<kit::View> bottomView_;
    std::shared_ptr<kit::Label> captionLabel_;
    std::shared_ptr<kit::Label> poiNameLabel_;
    // Name and map centre from the last refresh, not from the moment of the tap; these are what
    // confirm hands out.
    std::string poiName_;
    MapPoint poiLocation_{};
    // Taken in the constructor and restored in viewWillDisappear.
    std::shared_ptr<MapStateSnapshot> preMapStateSnapShot_;
};
