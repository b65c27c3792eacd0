/*
 * Holds the camera's tilt and rotation with their cosines and sines, and derives from the display
 * size the depth planes and the screen's footprint on the map plane. Depth must be configured
 * before the footprint, which reads nearZ and middleZ. Each rotation setter recomputes the
 * footprint at once.
 */
#include "render/view/geo_map_mode.h"

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/base/geo_util.h"

namespace {

constexpr double kDegrees = M_PI / 180;

// Tiles needed to one side of the centre for a half-extent in pixels.
int32_t tilesFor(float halfExtent) {
    // The +1 keeps one more tile past the edge: a half-extent of exactly one tile gives 2, and
    // zero gives 1.
    return geoClampToInt32(std::ceil(static_cast<double>(halfExtent) / TILE_SIZE)) + 1;
}

}  // namespace

void GeoMapMode::resetXEasing() {
    xRotationEnd = 0;
    xRotationEndTime = 0;
    xRotating = false;
}

void GeoMapMode::resetZEasing() {
    zRotationEnd = 0;
    zRotationEndTime = 0;
    zRotating = false;
}

float GeoMapMode::wrapDegrees(float z) {
    if (!std::isfinite(z)) return 0;
    // Only the whole degrees are wrapped, then the fraction is added back: 190.5 gives -170 + 0.5
    // = -169.5, and -190.5 gives 170 - 0.5 = 169.5.
    const double i = std::trunc(static_cast<double>(z));
    const double wrapped =
        (z - i) + (std::fmod(std::fmod(i + 180, 360) + 360, 360) - 180);
    return static_cast<float>(wrapped);
}

void GeoMapMode::setXRotation(float x, GeoXYInteger displaySize) {
    if (!ENABLE_TILT || std::isnan(x)) return;
    // NaN was turned away above; an infinite tilt clamps to -45 or 0.
    x = std::clamp(x, -45.0f, 0.0f);
    xRotation_ = x;
    cosX_ = static_cast<float>(std::cos(x * kDegrees));
    sinX_ = static_cast<float>(std::sin(x * kDegrees));
    configViewSize(displaySize);
}

void GeoMapMode::setZRotation(float z, GeoXYInteger displaySize) {
    if (!ENABLE_ROTATE || !std::isfinite(z)) return;
    zRotation_ = wrapDegrees(z);
    cosZ_ = static_cast<float>(std::cos(zRotation_ * kDegrees));
    sinZ_ = static_cast<float>(std::sin(zRotation_ * kDegrees));
    configViewSize(displaySize);
}

void GeoMapMode::configViewDepth(GeoXYInteger size) {
    if (!ENABLE_TILT || size.x <= 0 || size.y <= 0) return;
    const double W = size.x, H = size.y;
    const double c45 = std::cos(45 * kDegrees), s45 = std::sin(45 * kDegrees);
    const double a = 0.2679492;  // tan 15 degrees
    const double b = (W / H) * 0.5;
    // Because b = W/(2H), nearZ is at least H, which keeps the far-plane denominator below
    // positive. For 800 x 1200, a is smaller: nearZ is 1493, middleZ 2986 and farZ 4993.
    nearZ = geoClampToInt32(std::ceil(W / 2 * c45 / (std::min(a, b) * s45)));
    if (nearZ < 1) nearZ = 1;
    const double d = std::ceil(nearZ + H / 2 * c45 / s45);
    middleZ = 2 * nearZ;
    while (middleZ < d) middleZ += nearZ;
    farZ = middleZ + geoClampToInt32(std::ceil(middleZ * H / 2 / (nearZ * s45 - H / 2 * c45) * c45));
}

void GeoMapMode::configViewSize(GeoXYInteger size) {
    const double W = size.x, H = size.y;
    const double n = nearZ, m = middleZ;
    // Untilted, cosX_ is 1 and sinX_ is 0, so scale_ is middleZ / nearZ, which is 2 with the
    // defaults.
    scale_ = static_cast<float>(m / (n * cosX_ + H / 4 * sinX_));
    const double scale = scale_;
    // For a screen row A pixels from the centre, gives its distance y on the map plane and the
    // half-width x there; tilt makes the top row reach farther.
    auto edge = [&](double A, double& x, double& y) {
        y = m * A / (n * scale * cosX_ - A * scale * sinX_);
        x = (W / 2 * m + y * W / 2 * scale * sinX_) / (n * scale);
    };
    double xb, yb, xt, yt;
    edge(-H / 2, xb, yb);
    edge(H / 2, xt, yt);
    const double c = cosZ_, s = sinZ_;
    const float pb1 = static_cast<float>(std::fabs(xb * c + yb * s));
    const float pb2 = static_cast<float>(std::fabs(xb * c - yb * s));
    const float qb1 = static_cast<float>(std::fabs(yb * c + xb * s));
    const float qb2 = static_cast<float>(std::fabs(yb * c - xb * s));
    const float pt1 = static_cast<float>(std::fabs(xt * c + yt * s));
    const float pt2 = static_cast<float>(std::fabs(xt * c - yt * s));
    const float qt1 = static_cast<float>(std::fabs(yt * c + xt * s));
    const float qt2 = static_cast<float>(std::fabs(yt * c - xt * s));
    const float r = zRotation_;
    // The rotation range decides whether the bottom or the top edge reaches furthest on each side.
    displaySizeConvXR = (r < 15 || r > 165) ? std::max(pb1, pb2) : std::max(pt1, pt2);
    displaySizeConvXL = (r < -165 || r > -15) ? std::max(pb1, pb2) : std::max(pt1, pt2);
    displaySizeConvYB = (r < -75 || r > 75) ? std::max(qb1, qb2) : std::max(qt1, qt2);
    displaySizeConvYT = ((105 <= r && r <= 180) || (-180 <= r && r < -105)) ? std::max(qt1, qt2)
                                                                            : std::max(qb1, qb2);
    gridSizeConvXR = tilesFor(displaySizeConvXR);
    gridSizeConvXL = tilesFor(displaySizeConvXL);
    gridSizeConvYT = tilesFor(displaySizeConvYT);
    gridSizeConvYB = tilesFor(displaySizeConvYB);
}
