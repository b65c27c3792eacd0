// The map view's one info window: a call-out that could be attached to a pin and tapped. No
// operation makes it visible, so it is kept hidden and never drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "render/base/geo_position.h"
#include "render/base/geo_xy.h"

class GeoPin;

class GeoInfoWindow : public GeoEventSource {
public:
    static constexpr uint32_t kDefaultBackgroundColor = 0xFFE6E6E6;

    // The one shared window, made on first call.
    static std::shared_ptr<GeoInfoWindow> getInfoWindowInstance();

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::shared_ptr<GeoPin>& associatedPin() const { return associatedPin_; }
    void setAssociatedPin(std::shared_ptr<GeoPin> pin) { associatedPin_ = std::move(pin); }
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t c) {
        backgroundColor_ = c;
        texImageChanged_ = true;
    }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> m) {
        message_ = std::move(m);
        texImageChanged_ = true;
    }
    // Also keeps the position's mercator pixels at zoom 13.
    void setPosition(const GeoPosition& p);
    const std::optional<GeoPosition>& position() const { return position_; }
    const std::optional<GeoXYDouble>& mercXY() const { return mercXY_; }
    // The displacement from the anchor in pixels and its rotation and tilt in degrees.
    void setOffset(GeoXYFloat offset, float rotation, float tilt) {
        offset_ = offset;
        offsetRotation_ = rotation;
        offsetTilt_ = tilt;
    }
    GeoXYFloat offset() const { return offset_; }
    float offsetRotation() const { return offsetRotation_; }
    float offsetTilt() const { return offsetTilt_; }
    uint32_t textureRef() const { return textureRef_; }
    void setTextureRef(uint32_t t) { textureRef_ = t; }
    bool texImageChanged() const { return texImageChanged_; }
    void setTexImageChanged(bool c) { texImageChanged_ = c; }
    int32_t textAlign() const { return textAlign_; }
    void setTextAlign(int32_t a) { textAlign_ = a; }
    // The last computed screen rectangle (x, y, width, height).
    const float* rect() const { return rect_; }

private:
    std::shared_ptr<GeoPin> associatedPin_;
    bool visible_ = false;
    std::optional<GeoXYDouble> mercXY_;
    std::optional<GeoPosition> position_;
    std::optional<std::string> message_;
    GeoXYFloat offset_{0, 0};
    float offsetRotation_ = 0;
    float offsetTilt_ = 0;
    uint32_t backgroundColor_ = kDefaultBackgroundColor;
    uint32_t textureRef_ = 0;
    bool texImageChanged_ = false;
    float rect_[4] = {0, 0, 0, 0};
    int32_t textAlign_ = 0;
};
