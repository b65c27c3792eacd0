// Plane geometry in 32-bit floats, as screens and the map lay things out.
#pragma once

#include <cmath>

namespace kit {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Distances inward from each edge; inset() shrinks a rect by them, and negative values grow it.
struct EdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// Width and height may be negative, meaning the rect extends left or up from origin; the min, max,
// width and height accessors hide the sign.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    // For example, Rect(10,0,-4,5) has minX 6, maxX 10 and width 4.
    float minX() const { return std::fmin(origin.x, origin.x + size.width); }
    float minY() const { return std::fmin(origin.y, origin.y + size.height); }
    float maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    float maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    // Uses the signed size, which still gives the true centre: 10 + -4/2 = 8.
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    float width() const { return std::fabs(size.width); }
    float height() const { return std::fabs(size.height); }
    Point center() const { return {midX(), midY()}; }
    // A negative size does not make a rect empty; only a zero width or height does.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open on the far edges, so neighbouring rects never both contain a point.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    Rect intersection(const Rect& r) const;  // empty Rect() when they do not meet
    Rect unionWith(const Rect& r) const;
    Rect insetBy(float dx, float dy) const;
    Rect inset(const EdgeInsets& e) const;
    // Keeps the size and its sign and moves only the origin.
    Rect offsetBy(float dx, float dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    // Covers the same area with the origin at the min corner and a non-negative size.
    Rect standardized() const { return {minX(), minY(), width(), height()}; }
    Rect integral() const;

    bool operator==(const Rect&) const = default;
};

// Column-vector affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity map.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(float radians);

    // This is an exact float comparison, so a transform that is only nearly the identity does not
    // count.
    bool isIdentity() const { return *this == AffineTransform{}; }
    // this first, then other.
    AffineTransform concat(const AffineTransform& other) const;
    // Prepends the translation, which is applied first and then this; scale(2,2).translated(1,0)
    // maps x=0 to 2.
    AffineTransform translated(float dx, float dy) const { return translation(dx, dy).concat(*this); }
    AffineTransform scaled(float sx, float sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotated(float radians) const { return rotation(radians).concat(*this); }
    AffineTransform inverted() const;  // itself when not invertible

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a size as a vector, so tx and ty play no part.
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    Rect apply(const Rect& r) const;  // bounding box of the mapped corners

    bool operator==(const AffineTransform&) const = default;
};

// Colour with straight (not premultiplied) components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    // Takes 0xRRGGBB, so 0xff8000 gives r 1, g 128/255 and b 0.
    static constexpr Color rgb(unsigned hex, float alpha = 1) {
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
                alpha};
    }
    // A gray of level w in every channel.
    static constexpr Color white(float w, float alpha = 1) { return {w, w, w, alpha}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color orange() { return {1, 0.5f, 0, 1}; }
    static constexpr Color purple() { return {0.5f, 0, 0.5f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

}  // namespace kit
