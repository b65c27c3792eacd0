// The camera's depth, rotation (about the screen normal) and tilt (about the horizontal screen
// axis), their easing targets, and the screen's footprint on the map plane in pixels and tiles.
#pragma once

#include <cstdint>

#include "render/base/geo_xy.h"

class GeoMapMode {
public:
    GeoMapMode() = default;

    void resetXEasing();
    void resetZEasing();
    // Only when tilt is enabled: clamped to [-45, 0].
    void setXRotation(float x, GeoXYInteger displaySize);
    // Only when rotation is enabled: wrapped into [-180, 180) by its whole degrees.
    void setZRotation(float z, GeoXYInteger displaySize);
    // Only when tilt is enabled: near, map and far planes that keep a 45-degree tilt in view.
    void configViewDepth(GeoXYInteger displaySize);
    void configViewSize(GeoXYInteger displaySize);

    // An angle wrapped into [-180, 180) the way rotations are (fraction kept); non-finite
    // angles give 0.
    static float wrapDegrees(float z);

    int32_t nearZ = 1024;
    int32_t middleZ = 2048;
    int32_t farZ = 2048;
    float xRotationEnd = 0;
    double xRotationEndTime = 0;
    bool xRotating = false;
    float zRotationEnd = 0;
    double zRotationEndTime = 0;
    bool zRotating = false;

    float xRotation() const { return xRotation_; }
    float zRotation() const { return zRotation_; }
    float scale() const { return scale_; }
    float cosX() const { return cosX_; }
    float sinX() const { return sinX_; }
    float cosZ() const { return cosZ_; }
    float sinZ() const { return sinZ_; }

    float displaySizeConvXR = 0, displaySizeConvXL = 0, displaySizeConvYT = 0,
          displaySizeConvYB = 0;
    int32_t gridSizeConvXR = 0, gridSizeConvXL = 0, gridSizeConvYT = 0, gridSizeConvYB = 0;

private:
    float xRotation_ = 0;
    float zRotation_ = 0;
    float scale_ = 2;  // middleZ / nearZ
    float cosX_ = 1, sinX_ = 0, cosZ_ = 1, sinZ_ = 0;
};
