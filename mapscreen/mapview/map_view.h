// The one shared map view: owns the tile engine adapter, stacks the pin overlay over the map,
// carries the map controls and the bottom bar, steps through the location states and turns map
// events into bubbles, pins and notifications. Screens borrow it through handles while they show.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "context/location_manager.h"
#include "kit/base/geometry.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/view.h"
#include "mapscreen/mapview/location_pin_info_view.h"
#include "mapscreen/mapview/map_pin.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "ui/masks/mask_view.h"
#include "render/tile_engine.h"
#include "render/tile_engine_geo_imp.h"

namespace kit {
class Button;
class ImageView;
class Timer;
}  // namespace kit
class MapDownloadTaskForwarder;
class qxMapDownloadService;
class MapTipOverlay;
class MapViews;
class CustomSegmentedControl;

// The seven notifications a screen may follow through addMapViewObserver.
class MapViewObserver {
public:
    virtual ~MapViewObserver() = default;
    virtual void handleMovedOffNotification(const kit::Notification&) {}
    virtual void handleLocationButtonClickedNotification(const kit::Notification&) {}
    virtual void handleMovedEndNotification(const kit::Notification&) {}
    virtual void handleMovedBeginNotification(const kit::Notification&) {}
    virtual void handleLongPressedNotification(const kit::Notification&) {}
    virtual void handleManualZoomNotification(const kit::Notification&) {}
    virtual void handleLocationTouchedNotification(const kit::Notification&) {}
};

class MapView : public kit::View,
                public MapEventHandler,
                public LocationEventHandleProtocol,
                public LocationPinInfoViewDelegate,
                public kit::AlertViewDelegate,
                public MaskViewDelegate {
public:
    enum LocationState { kCommon = 0, kFollowing = 1, kCompass = 2 };
    static constexpr const char* kMovedBegin = "mapViewMovedBegin";
    static constexpr const char* kMovedOff = "mapViewMovedOff";
    static constexpr const char* kMovedEnd = "mapViewMovedEnd";
    static constexpr const char* kLongPressed = "mapViewLongPressed";
    static constexpr const char* kManualZoom = "mapViewManualZoom";
    static constexpr const char* kLocationTouched = "mapViewLocationTouched";
    static constexpr const char* kLocationButtonClicked = "mapViewLocationButtonClicked";
    static constexpr const char* kDistanceMeasuring = "mapViewDistanceMeasuring";

    // Builds the whole view over a tile engine: the one the context's options make, else the GL
    // adapter over (0, 0, width, height). Without the map engine no adapter is made.
    static std::shared_ptr<MapView> initWithFrame(const kit::Rect& frame);
    static std::shared_ptr<MapView> initWithFrame(const kit::Rect& frame, std::shared_ptr<TileEngine> engine);
    explicit MapView(const kit::Rect& frame);
    ~MapView() override;
    std::string className() const override { return "MapView"; }

    // --- Layout for the hosting screen ---
    void hideBottomBarView(bool hide, bool hasNavBar);
    void addViewToBottomBarView(const std::shared_ptr<kit::View>& view);
    void setSubViewRectWithFlag(bool hasNavBar, float pointToNorthViewOffset);
    void moveGpsButtonWithNavBarStatus(bool hasNavBar);
    void resetZoomBtnsFrame();
    void hideClearButton(bool hide);
    void hideGpsButton(bool hide);
    void hideToolSuitButton(bool hide);
    void setZoomBtnShow();
    void setZoomBtnEnable();

    // --- Map operations ---
    void refreshMap();
    void refreshMapImmediately();
    void rotateToDirection(double radians);
    std::shared_ptr<MapTipOverlay> getMapPinOverlay() const;
    void addMapTipView(const std::shared_ptr<kit::View>& view);
    void removeTipView(const std::shared_ptr<kit::View>& view);
    // The tile engine; null without the map engine.
    const std::shared_ptr<TileEngine>& tileEngine() const { return tileEngine_; }
    // The GL adapter when the tile engine is one; null otherwise.
    TileEngineGeoImp* geoTileEngine() const { return dynamic_cast<TileEngineGeoImp*>(tileEngine_.get()); }

    // --- Loans to the screens that borrow the view ---
    // A handle under a new owner id: what the screen adds through it goes when it is released.
    MapViewHandle borrow();
    MapViewLoans& loans() { return loans_; }

    // --- Control actions ---
    void topButtonClicked();
    void clearButtonClicked();
    void p_pointToNorthButtonClicked();
    void zoomIn();
    void zoomOut();
    void gpsButtonClicked();
    void toolSuitButtonClicked();

    // --- Location states ---
    void switchLoactionState();
    void setFollowState();
    void setCommonState();
    void enterCommonStateIfNot();
    void enterInitState();
    void changeImage();
    void addCompass();
    void removeCompass();
    void hideLocatingImageView(bool hide);
    void startAnimation();
    void stopAnimation();
    void refreshPosTipView();
    int locationState() const { return gpsButtonState_; }
    bool isSouthing() const { return isSouthing_; }

    // --- Location service ---
    void handleLocationUpdateEvent(MapPoint location) override;
    void handleLocationFailEvent() override;
    void updateDirection(double direction) override { updateDirectionWithDirectionNumber(direction); }
    void updateDirectionWithDirectionNumber(std::optional<double> direction);

    // --- Map events from the tile engine ---
    void handleLocationTouched(MapPoint location) override;
    void handleLongPressed(MapPoint location) override;
    void handleMoveBegin() override;
    // The adapter reports the step in display pixels; the notification carries points.
    void handleMovedOff(kit::Size stepInPixels) override;
    void handleMovedEnd() override;
    void handleManualZoom() override;
    void handleProgramZoom() override;
    void handleZoomEnd() override;
    void handleMapRefreshed() override;
    void handlePinLabelUpdated(MapPoint location) override;
    void handleRotateWithZRotation(float radians) override;
    void handleMapStateChanged(int state) override;
    void handleZoom();

    // --- Bubble and pin ---
    void addLocationPinInfoView();
    void addLocationPinInfoViewWithLocation(MapPoint location);
    void removeLocationPinInfoView();
    void removeLocationPinInfoViewAndMapPoiPin();
    void removeLocationPinInfoViewNotMapPoiPin();
    void disappearLocationPinInfoView();
    // Brings the point inside the margin box (a 2.0 s pan when it lies outside), then runs f.
    void resetMapPointPinWithLocation(MapPoint location, std::function<void()> moveEndFunction);
    void moveBubbleAndGpsButton(const kit::Rect& target, float g);
    void StartTimer();
    void timerFired();
    void addLongPressPinWithLocation(MapPoint location);
    void addMapPoiPinWithLocation(MapPoint location);
    void updateMapPoiPinWithLocation(MapPoint location);
    void removeMapPoiPin();

    // --- Observers on the default centre ---
    static void addMapViewObserver(const std::shared_ptr<MapViewObserver>& observer);
    static void removeMapViewObserver(const MapViewObserver* observer);
    static void addMapViewTouchObserver(const std::shared_ptr<void>& observer, kit::NotificationCenter::Handler h);
    static void removeMapViewTouchObserver(const void* observer);
    static void addMapViewDistanceMeasuringObserver(const std::shared_ptr<void>& observer,
                                                    kit::NotificationCenter::Handler h);
    static void removeMapViewDistanceMeasuringObserver(const void* observer);

    // --- Tool suite ---
    void subwayMap();
    void snatchScreen();
    void distanceMeasuring();
    void magneticNeedle();
    // The tool-suite control's action: the tool of its chosen segment.
    void segmentAction(CustomSegmentedControl& control);
    void segmentAction(int index);
    // The tool-suite panel closed by a tap beside it: nothing more to do.
    void maskViewHide() override {}
    void checkBoxClicked();
    std::shared_ptr<kit::Image> getCaptureMapViewImage();

    // --- Properties ---
    bool needPopLocationPinViewTouchResult = true;
    bool needPopLocationPinViewLongPressResult = true;
    bool needPopLocationPinViewLocateResult = true;
    bool needResetZoomButtonPosition = false;
    bool manualZoom = false;
    bool manualButtonZoom = false;
    bool locationPinInfoViewShowing = false;
    float gpsButtonY = 0;
    float scaleViewY = 0;
    float scaleSpan = 0;
    float increaseInterval = 0;
    void setNeedPopLocationPinViewTouchResult(bool on) { needPopLocationPinViewTouchResult = on; }
    void setNeedPopLocationPinViewLongPressResult(bool on) { needPopLocationPinViewLongPressResult = on; }
    void setNeedPopLocationPinViewLocateResult(bool on) { needPopLocationPinViewLocateResult = on; }
    void setNeedResetZoomButtonPosition(bool on) { needResetZoomButtonPosition = on; }
    void setManualZoom(bool on) { manualZoom = on; }

    // --- Parts, for the screens that configure them and for tests ---
    const std::shared_ptr<MapViews>& mapViews() const { return mapViews_; }
    const std::shared_ptr<kit::Button>& gpsButton() const { return gpsButton_; }
    const std::shared_ptr<kit::Button>& pointToNorthButton() const { return pointToNorthButton_; }
    const std::shared_ptr<kit::Button>& topButton() const { return topButton_; }
    const std::shared_ptr<kit::Button>& toolSuitButton() const { return toolSuitButton_; }
    const std::shared_ptr<kit::Button>& clearButton() const { return clearButton_; }
    const std::shared_ptr<kit::Button>& zoomInButton() const { return zoomInBtn_; }
    const std::shared_ptr<kit::Button>& zoomOutButton() const { return zoomOutBtn_; }
    const std::shared_ptr<kit::View>& zoomInParentView() const { return zoomInBtnParentView_; }
    const std::shared_ptr<kit::View>& zoomOutParentView() const { return zoomOutBtnParentView_; }
    const std::shared_ptr<kit::ImageView>& lightImageView() const { return lightImageView_; }
    const std::shared_ptr<kit::ImageView>& locatingImageView() const { return locatingImageView_; }
    const std::shared_ptr<kit::View>& bottomBarView() const { return bottomBarView_; }
    const std::shared_ptr<LocationPinInfoView>& locationPinInfoView() const { return locationPinInfoView_; }
    const std::shared_ptr<kit::ImageView>& enterNonDueNorthImageView() const { return enterNonDueNorthImageView_; }
    const std::shared_ptr<MaskView>& toolSuitView() const { return toolSuitView_; }
    const std::shared_ptr<kit::Button>& checkButton() const { return checkButton_; }
    const std::shared_ptr<MapPin>& poiPin() const { return poiPin_; }
    const std::shared_ptr<MapPin>& compassPin() const { return compassPin_; }
    bool blinkTimerRunning() const { return changeImageTimer_ != nullptr; }
    // The map-data downloader behind the render threads; null over another tile engine.
    const qxMapDownloadService* mapDownloadService() const { return downloader_.get(); }

private:
    void build();
    void buildTopButton(float w);
    void addToolSuitView();
    std::shared_ptr<kit::Button> skinButton(const std::string& key, void (MapView::*action)());
    void scheduleBlinkTimer();
    void invalidateBlinkTimer();
    void p_enterNonDueNorth();
    void p_showEnterNonDueNorthPrompt();
    void p_hideEnterNonDueNorthPrompt();
    void setGpsBackground(const std::string& key);
    void setGpsButtonY(float y);
    void showAlert(const std::string& message);
    void performSelectorToSubviewsOfMapViews(const std::function<void(MapTipOverlay&)>& call);
    void hideMapTip();
    float viewHeight() const { return bounds().size.height; }

    std::shared_ptr<kit::Button> gpsButton_;
    std::shared_ptr<kit::Button> pointToNorthButton_;
    bool isSouthing_ = false;
    std::shared_ptr<kit::ImageView> lightImageView_;
    int gpsButtonState_ = kCommon;
    std::shared_ptr<kit::Timer> changeImageTimer_;
    std::shared_ptr<kit::Image> positionRotateImage_;
    std::shared_ptr<kit::Image> positionRotateLightImage_;
    std::shared_ptr<TileEngine> tileEngine_;
    std::shared_ptr<MapViews> mapViews_;
    std::shared_ptr<kit::Button> zoomOutBtn_;
    std::shared_ptr<kit::View> zoomOutBtnParentView_;
    std::shared_ptr<kit::Button> zoomInBtn_;
    std::shared_ptr<kit::View> zoomInBtnParentView_;
    std::shared_ptr<MapPin> compassPin_;
    std::shared_ptr<kit::ImageView> locatingImageView_;
    std::shared_ptr<MapPin> poiPin_;
    std::shared_ptr<kit::Button> topButton_;
    std::shared_ptr<LocationPinInfoView> locationPinInfoView_;
    std::shared_ptr<kit::ImageView> enterNonDueNorthImageView_;
    std::shared_ptr<kit::Button> toolSuitButton_;
    std::shared_ptr<kit::Button> clearButton_;
    std::shared_ptr<MaskView> toolSuitView_;
    std::shared_ptr<kit::View> bottomBarView_;
    std::shared_ptr<kit::Button> checkButton_;
    std::shared_ptr<kit::Timer> scaleTimer_;
    // Fetches the region data the render threads find missing; its outcomes stop reaching the
    // threads before they go.
    std::unique_ptr<qxMapDownloadService> downloader_;
    std::shared_ptr<MapDownloadTaskForwarder> forwarder_;
    MapViewLoans loans_;
};
