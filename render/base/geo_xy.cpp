/*
 * Out-of-line hashing and text forms of the point and tile address types. The double hash mixes
 * the high and low 32-bit words of both coordinates' bit patterns.
 */
#include "render/base/geo_xy.h"

#include "render/base/geo_config.h"

uint32_t GeoXYDouble::hash() const {
    uint32_t xl, xh, yl, yh;
    geoDoubleWords(x, xl, xh);
    geoDoubleWords(y, yl, yh);
    return xh ^ (xl + 97u * ((yl + 679u) ^ yh));
}

std::string GeoXYDouble::description() const { return geoFormat("x: %f | y: %f", x, y); }

std::string GeoXYFloat::description() const {
    return geoFormat("x: %f | y: %f", static_cast<double>(x), static_cast<double>(y));
}

std::string GeoXYInteger::description() const { return geoFormat("x: %d | y: %d", x, y); }

std::string GeoXYZ::description() const { return geoFormat("%d_%d_%d", x, y, z); }
