/*
 * Converts among the three number kinds in a fixed order of preference. Points, sizes, rects,
 * strings, objects and none give the caller's fallback.
 */
#include "kit/base/value.h"

#include <cmath>
#include <limits>

namespace kit {

double Value::toDouble(double fallback) const {
    if (auto* d = real()) return *d;
    if (auto* i = integer()) return static_cast<double>(*i);
    if (auto* b = boolean()) return *b ? 1.0 : 0.0;
    return fallback;
}

int64_t Value::toInt(int64_t fallback) const {
    if (auto* i = integer()) return *i;
    if (auto* b = boolean()) return *b ? 1 : 0;
    if (auto* d = real()) {
        // Out-of-range or NaN doubles would be undefined behaviour to convert.
        if (!std::isfinite(*d) || *d >= 9.2233720368547758e18 || *d < -9.2233720368547758e18)
            return fallback;
        // Truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

bool Value::toBool(bool fallback) const {
    if (auto* b = boolean()) return *b;
    if (auto* i = integer()) return *i != 0;
    // NaN differs from zero, so it reads as true.
    if (auto* d = real()) return *d != 0;
    return fallback;
}

}  // namespace kit
