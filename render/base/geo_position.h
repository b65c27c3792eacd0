// Geographic values of the renderer (position, box, length) and the listeners through which map
// objects raise numbered events.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A position in degrees, normalised once at construction and never changed afterwards.
class GeoPosition {
public:
    GeoPosition() : GeoPosition(0, 0) {}
    GeoPosition(double lat, double lon);
    static GeoPosition positionWithLat(double lat, double lon) { return GeoPosition(lat, lon); }

    double lat() const { return lat_; }
    double lon() const { return lon_; }
    bool operator==(const GeoPosition& o) const { return lat_ == o.lat_ && lon_ == o.lon_; }
    uint32_t hash() const;
    std::string description() const;  // "%f %f": latitude, longitude

private:
    double lat_;
    double lon_;
};

class GeoBoundingBox {
public:
    GeoBoundingBox() = default;
    GeoBoundingBox(const GeoPosition& min, const GeoPosition& max)
        : minPosition(min), maxPosition(max) {}

    GeoPosition getCenterPosition() const;
    // Strictly inside: a position on an edge is outside.
    bool contains(const GeoPosition& p) const;
    std::string description() const;  // " min: %@ max: %@"

    GeoPosition minPosition;
    GeoPosition maxPosition;
};

// A distance with its unit: 0 metres, 1 kilometres, 2 miles.
class GeoLength {
public:
    GeoLength() = default;
    GeoLength(double distance, int32_t uom) : distance(distance), uom(uom) {}

    double toMeters() const;  // 0 for an unknown unit
    std::string description() const;

    double distance = 0;
    int32_t uom = 0;
};

class GeoEventSource;

// Holds one callback: (the object that raised the event, the event's parameter), either may be
// empty.
class GeoEventListener {
public:
    using Callback = std::function<void(GeoEventSource* source, const std::any& param)>;

    explicit GeoEventListener(Callback callback) : callback_(std::move(callback)) {}
    static std::shared_ptr<GeoEventListener> eventListenerWithCallback(Callback callback) {
        return std::make_shared<GeoEventListener>(std::move(callback));
    }
    const Callback& callback() const { return callback_; }

private:
    Callback callback_;
};

// Numbered events raised on map objects (pins, shapes, the info window) and the map view itself.
// Main thread only; changing a type's list from inside its own callbacks is not supported.
class GeoEventSource {
public:
    virtual ~GeoEventSource() = default;

    // A listener added twice runs twice.
    bool addEventListener(const std::shared_ptr<GeoEventListener>& listener, int32_t type);
    // Removes every occurrence of the listener from the type's list.
    void removeEventListener(const std::shared_ptr<GeoEventListener>& listener, int32_t type);
    void removeEventListeners(int32_t type);
    // Calls the type's listeners in order with (this, param).
    void executeEventListeners(int32_t type, const std::any& param);

    size_t eventListenerCount(int32_t type) const;

private:
    std::map<int32_t, std::vector<std::shared_ptr<GeoEventListener>>> eventListeners_;
};
