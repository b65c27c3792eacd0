// The one shared map view: owns the tile engine adapter and shows its map in a container.
#pragma once

#include <memory>

#include "kit/base/geometry.h"
#include "kit/ui/view.h"

class MapTileEngine;

class MapView : public kit::View {
public:
    // States of the location button: the common one, and the two the button cycles through.
    enum class LocationState { Common, Following, Compass };

    explicit MapView(const kit::Rect& frame);
    ~MapView() override;
    std::string className() const override { return "MapView"; }

    // The adapter's map view sits in this container.
    const std::shared_ptr<kit::View>& containerView() const { return containerView_; }
    // The tile engine adapter handed to the map engine; null until the renderer's adapter is
    // attached (attachTileEngine).
    const std::shared_ptr<MapTileEngine>& tileEngine() const { return tileEngine_; }

    // Where the renderer's adapter joins: keeps it, hands it to the map engine and shows its
    // map view in the container. Done once at creation when the renderer is built in.
    void attachTileEngine(std::shared_ptr<MapTileEngine> engine,
                          std::shared_ptr<kit::View> tileMapView);

    LocationState locationState() const { return locationState_; }
    void setLocationState(LocationState state);
    // Back to the common state; a change is handled as any change of the button.
    void enterCommonStateIfNot();
    // The map view as a screen takes it over: common state, north up, no location bubble and
    // no tapped-label pin.
    void enterInitState();
    // Asks the tile engine to draw the map again.
    void refreshMap();

    // Map events from the adapter (lon/lat points: x = longitude, y = latitude).
    void handleMapStateChanged(LocationState state);
    void handleMapRefreshed() {}
    void handleMoveBegin() {}
    void handleMovedOff(kit::Size) {}
    void handleMovedEnd() {}
    void handleManualZoom() {}
    void handleProgramZoom() {}
    void handleZoomEnd() {}
    void handleLongPressed(kit::Point) {}
    void handleLocationTouched(kit::Point) {}
    void handlePinLabelUpdated(kit::Point) {}
    void handleRotateWithZRotation(double radians) { rotation_ = radians; }

    double rotation() const { return rotation_; }
    int stateChanges() const { return stateChanges_; }

private:
    std::shared_ptr<kit::View> containerView_;
    std::shared_ptr<MapTileEngine> tileEngine_;
    LocationState locationState_ = LocationState::Common;
    double rotation_ = 0;
    int stateChanges_ = 0;
};
