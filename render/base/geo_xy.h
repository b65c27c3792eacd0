// Small value types of the renderer: points and sizes in doubles, floats and integers, and tile
// addresses (column, row, zoom).
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

struct GeoXYDouble {
    double x = 0;
    double y = 0;

    static GeoXYDouble XYWithX(double x, double y) { return {x, y}; }
    bool operator==(const GeoXYDouble& o) const { return x == o.x && y == o.y; }
    uint32_t hash() const;
    std::string description() const;  // "x: %f | y: %f"
};

struct GeoXYFloat {
    float x = 0;
    float y = 0;

    static GeoXYFloat XYWithX(float x, float y) { return {x, y}; }
    bool operator==(const GeoXYFloat& o) const { return x == o.x && y == o.y; }
    std::string description() const;
};

struct GeoXYInteger {
    int32_t x = 0;
    int32_t y = 0;

    static GeoXYInteger XYWithX(int32_t x, int32_t y) { return {x, y}; }
    bool operator==(const GeoXYInteger& o) const { return x == o.x && y == o.y; }
    uint32_t hash() const { return uint32_t(x) * 29u + uint32_t(y) + 2523u; }
    std::string description() const;  // "x: %d | y: %d"
};

// A tile address in the view's grid: column, row (growing northwards) and zoom.
struct GeoXYZ {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    static GeoXYZ XYZWithX(int32_t x, int32_t y, int32_t z) { return {x, y, z}; }
    bool operator==(const GeoXYZ& o) const { return x == o.x && y == o.y && z == o.z; }
    uint32_t hash() const { return uint32_t(x) * 841u + uint32_t(y) * 29u + uint32_t(z) + 73167u; }
    std::string description() const;  // "%d_%d_%d", the key text of a tile
};

// The 32-bit words of a double's bits, for the hashes that mix them.
inline void geoDoubleWords(double v, uint32_t& low, uint32_t& high) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    low = static_cast<uint32_t>(bits);
    high = static_cast<uint32_t>(bits >> 32);
}

template <>
struct std::hash<GeoXYDouble> {
    size_t operator()(const GeoXYDouble& v) const { return v.hash(); }
};
template <>
struct std::hash<GeoXYInteger> {
    size_t operator()(const GeoXYInteger& v) const { return v.hash(); }
};
template <>
struct std::hash<GeoXYZ> {
    size_t operator()(const GeoXYZ& v) const { return v.hash(); }
};
