// The one shared map view: owns the tile engine adapter and shows its map in a container.
#pragma once

#include <memory>

#include "kit/base/geometry.h"
#include "kit/ui/view.h"
#include "render/tile_engine_geo_imp.h"

class MapDownloadTaskForwarder;
class qxMapDownloadService;

class MapView : public kit::View, public MapEventHandler {
public:
    // States of the location button: the common one, and the two the button cycles through.
    enum LocationState { kCommon = 0, kFollowing = 1, kCompass = 2 };

    // Makes the view, its tile engine adapter over (0, 0, width, height) with itself as the
    // map event handler, hands the adapter to the map engine and shows the adapter's map view
    // in the container. Without the map engine no adapter is made.
    static std::shared_ptr<MapView> initWithFrame(const kit::Rect& frame);
    explicit MapView(const kit::Rect& frame);
    ~MapView() override;
    std::string className() const override { return "MapView"; }

    const std::shared_ptr<kit::View>& containerView() const { return containerView_; }
    // Null without the map engine.
    const std::shared_ptr<TileEngineGeoImp>& tileEngine() const { return tileEngine_; }

    int locationState() const { return locationState_; }
    void setLocationState(int state);
    // Back to the common state; a change is handled as any change of the button.
    void enterCommonStateIfNot();
    // The map view as a screen takes it over: common state, north up, no tapped-label pin.
    void enterInitState();
    // Asks the tile engine to draw the map again.
    void refreshMap();

    // Map events from the adapter (lon/lat points: x = longitude, y = latitude).
    void handleMapStateChanged(int state) override;
    void handleRotateWithZRotation(float radians) override { rotation_ = radians; }

    float rotation() const { return rotation_; }
    int stateChanges() const { return stateChanges_; }

private:
    std::shared_ptr<kit::View> containerView_;
    std::shared_ptr<TileEngineGeoImp> tileEngine_;
    // Fetches the region data the render threads find missing; its outcomes stop reaching the
    // threads before they go.
    std::unique_ptr<qxMapDownloadService> downloader_;
    std::shared_ptr<MapDownloadTaskForwarder> forwarder_;
    int locationState_ = kCommon;
    float rotation_ = 0;
    int stateChanges_ = 0;
};
