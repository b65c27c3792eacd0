// Pins drawn over the map: their icons, orientations, positions at zoom 13, tap listeners, and
// the two animated kinds (a pop-up that grows in, a pin that falls onto its place).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "render/base/geo_position.h"
#include "render/base/geo_xy.h"

class GeoMapMode;
class GeoOverlay;

namespace kit {
class Image;
}

// An icon: a picture drawn at `size` device pixels, whose pixel `offset` (from its top-left
// corner) sits on the pin's position. Also the key of the map view's icon texture pool, so equal
// icons (the very same image object, equal size and offset) share one texture.
class GeoIcon {
public:
    GeoIcon() = default;
    GeoIcon(std::shared_ptr<kit::Image> image, GeoXYInteger size, GeoXYInteger offset)
        : size(size), image(std::move(image)), offset(offset) {}

    bool operator==(const GeoIcon& o) const {
        return image == o.image && size == o.size && offset == o.offset;
    }
    uint32_t hash() const;
    // Whether a point relative to the anchor lies strictly inside the icon's rectangle.
    bool contains(float x, float y) const {
        return -offset.x < x && x < size.x - offset.x && -offset.y < y && y < size.y - offset.y;
    }

    GeoXYInteger size{0, 0};
    std::shared_ptr<kit::Image> image;
    GeoXYInteger offset{0, 0};
};

template <>
struct std::hash<GeoIcon> {
    size_t operator()(const GeoIcon& i) const { return i.hash(); }
};

// Orientation of a pin or of the info window's displacement, in degrees.
class GeoRotationTilt {
public:
    // rotateRelativeTo 1: the rotation turns with the map; tiltRelativeTo 0: the map's tilt is
    // cancelled so the pin stands upright.
    explicit GeoRotationTilt(int32_t rotateRelativeTo = 0, int32_t tiltRelativeTo = 0)
        : rotateRelativeTo_(rotateRelativeTo), tiltRelativeTo_(tiltRelativeTo) {}
    static std::shared_ptr<GeoRotationTilt> rotationTilt() {
        return std::make_shared<GeoRotationTilt>();
    }
    static std::shared_ptr<GeoRotationTilt> rotationTiltWithRotateRelative(int32_t rotate,
                                                                           int32_t tilt) {
        return std::make_shared<GeoRotationTilt>(rotate, tilt);
    }

    void setRotation(float degrees);
    void setTilt(float degrees);
    int32_t rotateRelativeTo() const { return rotateRelativeTo_; }
    int32_t tiltRelativeTo() const { return tiltRelativeTo_; }
    float rotation() const { return rotation_; }
    float tilt() const { return tilt_; }
    float cosR() const { return cosR_; }
    float sinR() const { return sinR_; }
    float cosT() const { return cosT_; }
    float sinT() const { return sinT_; }

private:
    int32_t rotateRelativeTo_;
    float rotation_ = 0;
    int32_t tiltRelativeTo_;
    float tilt_ = 0;
    float cosR_ = 1, sinR_ = 0, cosT_ = 1, sinT_ = 0;
};

// The application's object behind a pin (its own pin record). The renderer only asks it for the
// draw order; objects that are not application pins answer none.
class GeoPinAssociate {
public:
    virtual ~GeoPinAssociate() = default;
    virtual std::optional<int32_t> sortOrder() const { return std::nullopt; }
};

// The transform that puts a pin's icon in place, applied in this order: translate by (x, y) view
// pixels, rotate -zRotation about z, tilt about x, rotation about z, scale uniformly.
struct GeoPinPlacement {
    float x = 0;
    float y = 0;
    float zRotation = 0;
    float tilt = 0;
    float rotation = 0;
    float scale = 1;
    // Multiplies the current GL model-view matrix.
    void apply() const;
};

// A marker at a position. Main thread only. Made with std::make_shared: the overlay that holds
// it finds it again through shared ownership.
class GeoPin : public GeoEventSource, public std::enable_shared_from_this<GeoPin> {
public:
    static constexpr int32_t kEventTap = 0;

    GeoPin(const std::optional<GeoPosition>& position, std::shared_ptr<GeoIcon> icon,
           std::optional<std::string> message, std::shared_ptr<GeoRotationTilt> rotationTilt);
    ~GeoPin() override = default;
    GeoPin(const GeoPin&) = delete;
    GeoPin& operator=(const GeoPin&) = delete;

    // None when the pin has no position.
    std::optional<GeoPosition> position() const;
    void setPosition(const std::optional<GeoPosition>& position);
    const std::optional<GeoXYDouble>& mercXY() const { return mercXY_; }
    // Stores the zoom-13 mercator position and tells the owning overlay, which re-files the pin;
    // an equal value changes nothing.
    void setMercXY(const std::optional<GeoXYDouble>& v);

    // The application pin's sort order; the smallest value without one (drawn first).
    int32_t drawOrder() const;
    // Equal position, equal icon, equal message; pins without a message are never equal.
    bool isEqual(const GeoPin& o) const;

    const std::shared_ptr<GeoIcon>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<GeoIcon> icon) { icon_ = std::move(icon); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> m) { message_ = std::move(m); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    std::shared_ptr<GeoOverlay> ownerOverlay() const { return ownerOverlay_.lock(); }
    void setOwnerOverlay(const std::shared_ptr<GeoOverlay>& o) { ownerOverlay_ = o; }
    const std::shared_ptr<GeoRotationTilt>& rotationTilt() const { return rotationTilt_; }
    const std::shared_ptr<GeoPinAssociate>& associatedObject() const { return associatedObject_; }
    void setAssociatedObject(std::shared_ptr<GeoPinAssociate> o) {
        associatedObject_ = std::move(o);
    }

    // Whether it can be drawn or hit: a picture, a position, visible.
    bool drawable() const { return icon_ && icon_->image && mercXY_ && visible_; }

    // The placement at view scale s (2^(zoom - 13)) with the view's top-left corner (tx, ty)
    // in mercator pixels of the current zoom; y is the view row, downwards.
    GeoPinPlacement placement(double s, double tx, double ty, const GeoMapMode& mapMode,
                              std::optional<double> viewY = std::nullopt) const;
    // The animated kinds advance their animation, multiply the GL matrix with their placement
    // and answer it; a plain pin answers none and leaves the placement to the map view.
    virtual std::optional<GeoPinPlacement> drawPinWithScale(double s, double tx, double ty,
                                                            const GeoMapMode& mapMode);
    // True while an animation runs (the frame loop keeps drawing).
    virtual bool animating() const { return false; }
    virtual void setAnimating(bool) {}

protected:
    static double now();

private:
    std::shared_ptr<GeoIcon> icon_;
    std::optional<GeoXYDouble> mercXY_;
    std::optional<std::string> message_;
    bool visible_ = true;
    std::weak_ptr<GeoOverlay> ownerOverlay_;
    std::shared_ptr<GeoRotationTilt> rotationTilt_;
    std::shared_ptr<GeoPinAssociate> associatedObject_;
};

// Grows linearly from nothing to full size over 0.3 s from its first draw.
class PopupPin : public GeoPin {
public:
    using GeoPin::GeoPin;

    std::optional<GeoPinPlacement> drawPinWithScale(double s, double tx, double ty,
                                                    const GeoMapMode& mapMode) override;
    bool animating() const override { return animating_; }
    void setAnimating(bool a) override { animating_ = a; }
    float currScale() const { return currScale_; }
    bool firstTimeDraw() const { return firstTimeDraw_; }

private:
    float animationDuration_ = 0;
    float currScale_ = 0;
    bool firstTimeDraw_ = true;
    double animationEndTime_ = 0;
    bool animating_ = false;
};

// Falls from the view's top edge to the place it had at its first draw over 0.3 s, then follows
// the map.
class FallingAnimationPin : public GeoPin {
public:
    using GeoPin::GeoPin;

    std::optional<GeoPinPlacement> drawPinWithScale(double s, double tx, double ty,
                                                    const GeoMapMode& mapMode) override;
    bool animating() const override { return animating_; }
    void setAnimating(bool a) override { animating_ = a; }
    bool firstTimeDraw() const { return firstTimeDraw_; }
    float endY() const { return endY_; }

private:
    bool firstTimeDraw_ = true;
    double animationEndTime_ = 0;
    float animationDuration_ = 0;
    float endY_ = 0;
    bool animating_ = false;
};
