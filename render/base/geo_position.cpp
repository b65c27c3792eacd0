#include "render/base/geo_position.h"

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/base/geo_xy.h"

namespace {

// Wraps a degree value by its whole part into [-half, half) (90 for latitudes in a 180 range,
// 180 for longitudes in a 360 range), keeping the fraction. Non-finite values stay as they are
// rather than reaching an integer cast; huge ones are wrapped in doubles.
double wrapDegrees(double value, double offset, double period, double half) {
    if (!std::isfinite(value)) return value;
    const double i = std::trunc(value);
    const double f = value - i;
    return f + (std::fmod(i + offset, period) - half);
}

}  // namespace

GeoPosition::GeoPosition(double lat, double lon) {
    lat_ = lat == 90.0 ? 90.0 : wrapDegrees(lat, 270, 180, 90);
    lon_ = wrapDegrees(lon, 540, 360, 180);
}

uint32_t GeoPosition::hash() const {
    uint32_t latLow, latHigh, lonLow, lonHigh;
    geoDoubleWords(lat_, latLow, latHigh);
    geoDoubleWords(lon_, lonLow, lonHigh);
    uint32_t h = (latLow + 679u) ^ latHigh;
    h = h * 97u + lonLow;
    return h ^ lonHigh;
}

std::string GeoPosition::description() const { return geoFormat("%f %f", lat_, lon_); }

GeoPosition GeoBoundingBox::getCenterPosition() const {
    return GeoPosition(maxPosition.lat() - (maxPosition.lat() - minPosition.lat()) * 0.5,
                       maxPosition.lon() - (maxPosition.lon() - minPosition.lon()) * 0.5);
}

bool GeoBoundingBox::contains(const GeoPosition& p) const {
    return minPosition.lat() < p.lat() && p.lat() < maxPosition.lat() &&
           minPosition.lon() < p.lon() && p.lon() < maxPosition.lon();
}

std::string GeoBoundingBox::description() const {
    return " min: " + minPosition.description() + " max: " + maxPosition.description();
}

double GeoLength::toMeters() const {
    switch (uom) {
        case 0: return distance;
        case 1: return distance * 1000;
        case 2: return distance * 1609.344;
        default: return 0;
    }
}

std::string GeoLength::description() const {
    const char* unit = uom == 1 ? "KM" : uom == 2 ? "MI" : "M";
    return geoFormat("%f %s", distance, unit);
}

bool GeoEventSource::addEventListener(const std::shared_ptr<GeoEventListener>& listener,
                                      int32_t type) {
    eventListeners_[type].push_back(listener);
    return true;
}

void GeoEventSource::removeEventListener(const std::shared_ptr<GeoEventListener>& listener,
                                         int32_t type) {
    auto it = eventListeners_.find(type);
    if (it == eventListeners_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void GeoEventSource::removeEventListeners(int32_t type) { eventListeners_.erase(type); }

void GeoEventSource::executeEventListeners(int32_t type, const std::any& param) {
    auto it = eventListeners_.find(type);
    if (it == eventListeners_.end()) return;
    // A copy, so a listener that drops the list does not pull it from under the loop.
    const auto list = it->second;
    for (const auto& listener : list) {
        if (listener && listener->callback()) listener->callback()(this, param);
    }
}

size_t GeoEventSource::eventListenerCount(int32_t type) const {
    auto it = eventListeners_.find(type);
    return it == eventListeners_.end() ? 0 : it->second.size();
}
