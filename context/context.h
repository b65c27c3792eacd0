// The one door to the application context for screens and views: texts, images, skin,
// settings, device facts, screen size, the shared map, full-screen overlays and the action log.
// KovraMapInit is the context that answers it; before it is made (and after it is gone) a context
// with nothing in it answers, so that a view built alone (tools, tests) needs no checks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_engine.h"

class MapTip;
class MapView;
class SkinConfigManage;
class TileEngine;

namespace kit {
class Image;
class View;
}  // namespace kit

class Context {
public:
    // The application context when there is one, else the empty one.
    static Context& current();

    virtual ~Context() = default;

    // The language text of the key; empty when the table lacks it.
    virtual std::string text(const std::string& key) const = 0;
    virtual const std::shared_ptr<SkinConfigManage>& skin() const = 0;
    // The skin image of the key; null when missing.
    std::shared_ptr<kit::Image> image(const std::string& key) const;
    // The tablet variant: the key with "Ipad" appended on a tablet.
    std::shared_ptr<kit::Image> imageWithDevInfo(const std::string& key) const;

    // A soft setting; nothing when unset or without settings.
    virtual std::optional<std::string> setting(const std::string& key) const = 0;
    virtual void setSetting(const std::string& key, const std::string& value) = 0;

    // Screen and device; the empty context answers a 320 x 480 phone on system 7.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    virtual float iosVersion() const = 0;
    virtual int isIpad() const = 0;
    bool belowIos7() const { return iosVersion() < 7; }
    // National datum; (-1, -1) without a location service.
    virtual MapPoint deviceLocation() const = 0;
    virtual double horizontalAccuracy() const = 0;
    virtual double deviceDirection() const = 0;
    // A device position counts only when both coordinates are above 0.
    static bool isValidPosition(MapPoint p) { return p.x > 0 && p.y > 0; }

    // The shared map: engine, the tile engine the map view handed to it, the view and its tip.
    virtual const std::shared_ptr<MapEngine>& mapEngine() const = 0;
    std::shared_ptr<TileEngine> tileEngine() const;
    virtual const std::shared_ptr<MapView>& mapView() const = 0;
    virtual const std::shared_ptr<MapTip>& mapTip() const = 0;
    // Screen point of a lon/lat position in the shared map view; (0, 0) without a tile engine.
    MapPoint framePoint(MapPoint location) const;

    // Appends a user-action code to the action log: the one way codes are recorded.
    virtual void addRecord(const std::string& code) = 0;

    // Where full-screen overlays go: the main stack's view from system version 7 on, the key
    // window before (and whenever the main stack is missing). Null without either.
    std::shared_ptr<kit::View> fullScreenHost() const;
    // Lists the view among the full-screen views (once) and adds it to the host.
    void attachFullScreenView(const std::shared_ptr<kit::View>& view);
    // Takes the view out of the list (dropping entries whose view is gone) and off its superview.
    void detachFullScreenView(kit::View& view);

protected:
    // The list of full-screen views now shown; the empty context keeps none.
    virtual std::vector<std::weak_ptr<kit::View>>* fullScreenViews() = 0;
};
