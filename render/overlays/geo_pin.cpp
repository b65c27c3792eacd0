// Pins, their icons and orientations, and the pop-up and falling animations.
#include "render/overlays/geo_pin.h"

#include <GLES/gl.h>

#include <climits>
#include <cmath>

#include "kit/runloop/run_loop.h"
#include "render/view/geo_map_mode.h"
#include "render/overlays/geo_overlay.h"
#include "render/base/geo_util.h"

namespace {

// Positions are stored as Mercator pixels at zoom 13, the same space the overlay's cluster tables
// measure in.
constexpr int32_t kReferenceZoom = 13;
constexpr float kAnimationDuration = 0.3f;
// The end time in doubles, so that the animation is over exactly 0.3 s after it began.
constexpr double kAnimationSpan = 0.3;

float radians(float degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180); }

}  // namespace

// The image is hashed by object address, so icons with identical pixels in different image objects
// hash differently. The upper and lower halves of a 64-bit address are folded together.
uint32_t GeoIcon::hash() const {
    uint32_t h = size.hash() * 53u + 14045u;
    h = (h + offset.hash()) * 53u;
    if (image) {
        const auto p = reinterpret_cast<uintptr_t>(image.get());
        h += static_cast<uint32_t>(p) ^ static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32);
    }
    return h;
}

// Sine and cosine are cached whenever the angle is set, so per-frame users do not recompute them.
void GeoRotationTilt::setRotation(float degrees) {
    rotation_ = degrees;
    cosR_ = std::cos(radians(degrees));
    sinR_ = std::sin(radians(degrees));
}

void GeoRotationTilt::setTilt(float degrees) {
    tilt_ = degrees;
    cosT_ = std::cos(radians(degrees));
    sinT_ = std::sin(radians(degrees));
}

// In fixed-function GL the last call acts first on the vertices. The pin is scaled, turned by its
// rotation, tilted about x, turned back by the map's z rotation, then moved to (x, y).
void GeoPinPlacement::apply() const {
    glTranslatef(x, y, 0);
    glRotatef(-zRotation, 0, 0, 1);
    glRotatef(tilt, 1, 0, 0);
    glRotatef(rotation, 0, 0, 1);
    if (scale != 1) glScalef(scale, scale, scale);
}

GeoPin::GeoPin(const std::optional<GeoPosition>& position, std::shared_ptr<GeoIcon> icon,
               std::optional<std::string> message,
               std::shared_ptr<GeoRotationTilt> rotationTilt)
    : rotationTilt_(rotationTilt ? std::move(rotationTilt) : GeoRotationTilt::rotationTilt()) {
    // These setters run before any overlay owns the pin, so setMercXY notifies no one.
    setPosition(position);
    setIcon(std::move(icon));
    setMessage(std::move(message));
}

double GeoPin::now() { return kit::RunLoop::main().now(); }

std::optional<GeoPosition> GeoPin::position() const {
    if (!mercXY_) return std::nullopt;
    // The geographic position is converted back from the stored zoom-13 point on each call.
    return GeoUtil::mercPixToPos(*mercXY_, kReferenceZoom);
}

void GeoPin::setPosition(const std::optional<GeoPosition>& position) {
    if (position) {
        setMercXY(GeoUtil::posToMercPix(*position, kReferenceZoom));
    } else {
        setMercXY(std::nullopt);
    }
}

void GeoPin::setMercXY(const std::optional<GeoXYDouble>& v) {
    const std::optional<GeoXYDouble> old = mercXY_;
    // An unchanged value returns early, so the overlay is not asked to re-file the pin.
    if (v == old) return;
    mercXY_ = v;
    // During construction the pin is in no overlay yet and tells nobody.
    if (auto overlay = ownerOverlay_.lock()) overlay->changePinPos(*this, old);
}

int32_t GeoPin::drawOrder() const {
    // Pins with no associated object, or no sort order, get INT32_MIN, the lowest order.
    if (associatedObject_) {
        if (auto order = associatedObject_->sortOrder()) return *order;
    }
    return INT32_MIN;
}

bool GeoPin::isEqual(const GeoPin& o) const {
    // Both messages must exist and match, so a pin without a message never equals another pin,
    // itself included.
    if (!message_ || !o.message_ || *message_ != *o.message_) return false;
    if (mercXY_ != o.mercXY_) return false;
    if (icon_ == o.icon_) return true;
    // Icons match when they are the same pointer (both null included) or when both exist and
    // compare equal.
    return icon_ && o.icon_ && *icon_ == *o.icon_;
}

GeoPinPlacement GeoPin::placement(double s, double tx, double ty, const GeoMapMode& mapMode,
                                  std::optional<double> viewY) const {
    GeoPinPlacement p;
    const GeoXYDouble m = mercXY_.value_or(GeoXYDouble{0, 0});
    // With s = 2, m.x = 100 and tx = 150, x is 50. y is flipped as ty - s * m.y unless viewY
    // overrides it.
    p.x = static_cast<float>(s * m.x - tx);
    p.y = static_cast<float>(viewY ? *viewY : ty - s * m.y);
    p.zRotation = mapMode.zRotation();
    p.tilt = rotationTilt_->tilt();
    // Tilt mode 0 cancels the map's x rotation; rotation mode 1 adds the map's z rotation.
    if (rotationTilt_->tiltRelativeTo() == 0) p.tilt -= mapMode.xRotation();
    p.rotation = rotationTilt_->rotation();
    if (rotationTilt_->rotateRelativeTo() == 1) p.rotation += mapMode.zRotation();
    return p;
}

std::optional<GeoPinPlacement> GeoPin::drawPinWithScale(double, double, double,
                                                        const GeoMapMode&) {
    // A plain pin draws nothing here and reports no placement.
    return std::nullopt;
}

std::optional<GeoPinPlacement> PopupPin::drawPinWithScale(double s, double tx, double ty,
                                                          const GeoMapMode& mapMode) {
    const double t = now();
    // The first draw starts the 0.3-second animation from this frame's time.
    if (firstTimeDraw_) {
        currScale_ = 0;
        animationDuration_ = kAnimationDuration;
        animationEndTime_ = t + kAnimationSpan;
        firstTimeDraw_ = false;
        animating_ = true;
    }
    GeoPinPlacement p = placement(s, tx, ty, mapMode);
    // The scale grows linearly: 0.15 s in, it is 1 - 0.15 / 0.3 = 0.5. It is clamped to 1 at the
    // end, which also ends the animation.
    currScale_ = static_cast<float>(1 - (animationEndTime_ - t) / kAnimationSpan);
    if (currScale_ >= 1) {
        currScale_ = 1;
        animating_ = false;
    }
    p.scale = currScale_;
    p.apply();
    return p;
}

std::optional<GeoPinPlacement> FallingAnimationPin::drawPinWithScale(double s, double tx,
                                                                     double ty,
                                                                     const GeoMapMode& mapMode) {
    const double t = now();
    const double placeY = ty - s * mercXY().value_or(GeoXYDouble{0, 0}).y;
    if (firstTimeDraw_) {
        animationDuration_ = kAnimationDuration;
        animationEndTime_ = t + kAnimationSpan;
        firstTimeDraw_ = false;
        animating_ = true;
        // The end y is frozen at the first draw, so a pan during the fall is followed only once
        // the animation ends.
        endY_ = static_cast<float>(placeY);
    }
    double f = 1 - (animationEndTime_ - t) / kAnimationSpan;
    if (f >= 1) {
        animating_ = false;
        f = 1;
    }
    const GeoPinPlacement p =
        placement(s, tx, ty, mapMode, animating_ ? f * endY_ : placeY);
    p.apply();
    return p;
}
