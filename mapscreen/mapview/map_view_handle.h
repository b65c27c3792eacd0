// A screen's loan of the shared map view. Pins, lines, pin views, the tip and bottom-bar
// content go on through the handle under its owner id, and releasing the handle (or dropping
// it) takes exactly that owner's things off again, so a screen that leaves cannot leave them
// behind. Everything else a screen does to the map still goes through MapView's own methods.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "mapscreen/mapview/map_pins.h"

namespace kit {
class AttributedString;
class View;
}  // namespace kit
class MapView;
class PolyLine;

// What every owner has on the map view; kept by the map view, filled and emptied by handles.
class MapViewLoans {
public:
    struct Loan {
        std::vector<std::shared_ptr<MapPin>> pins;  // drawn by the tile engine
        std::vector<std::string> lines;
        MapPins pinViews;  // shown as image views on the pin overlay
        std::vector<std::weak_ptr<kit::View>> barViews;
    };

    uint64_t newOwner() { return ++lastOwner_; }
    Loan& loan(uint64_t owner) { return loans_[owner]; }
    // The owner's record, which the map view forgets.
    Loan take(uint64_t owner);
    // The owner of a line by that name; 0 for none.
    uint64_t lineOwner(const std::string& name) const;
    void forgetLines();
    // The owner whose text the map tip shows; 0 while it is the map view's own.
    uint64_t tipOwner = 0;

private:
    uint64_t lastOwner_ = 0;
    std::map<uint64_t, Loan> loans_;
};

class MapViewHandle {
public:
    // Holds no loan: every call does nothing.
    MapViewHandle() = default;
    MapViewHandle(std::weak_ptr<MapView> map, uint64_t ownerId) : map_(std::move(map)), ownerId_(ownerId) {}
    ~MapViewHandle() { release(); }
    MapViewHandle(MapViewHandle&& other) noexcept;
    MapViewHandle& operator=(MapViewHandle&& other) noexcept;
    MapViewHandle(const MapViewHandle&) = delete;
    MapViewHandle& operator=(const MapViewHandle&) = delete;

    uint64_t ownerId() const { return ownerId_; }
    // The map view while it lives and the loan holds; null otherwise.
    std::shared_ptr<MapView> mapView() const;
    explicit operator bool() const { return mapView() != nullptr; }

    // Pins the tile engine draws on its pin overlay; another owner's pin is left alone.
    void addPin(const std::shared_ptr<MapPin>& pin);
    void removePin(const std::shared_ptr<MapPin>& pin);
    // Lines by name; a name another owner holds is refused, as the tile engine refuses it.
    void addLines(const PolyLine& line, const std::string& name);
    void removeLineByName(const std::string& name);
    void setLineColor(uint32_t rgbColor, const std::string& name);
    // Every owner's lines: a route screen draws one route at a time on the shared map.
    void removeEveryLine();
    // Pin image views on the map's pin overlay.
    void addPinImageViews(const MapPins& pins);
    void removePinImageViews(const MapPins& pins);
    // The one map tip, showing this owner's text at a point; hiding it hides it whoever shows it.
    void showTip(std::shared_ptr<kit::AttributedString> text, MapPoint location, float offset);
    void hideTip();
    // A view in the bottom bar; the owner still shows or hides the bar itself.
    void addViewToBottomBarView(const std::shared_ptr<kit::View>& view);

    // Takes off everything this owner put on the map view; the handle then holds nothing.
    void release();

private:
    std::weak_ptr<MapView> map_;
    uint64_t ownerId_ = 0;
};
