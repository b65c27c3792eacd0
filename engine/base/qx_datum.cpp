// Shift of a satellite (WGS-84) position to the offset national datum of the map data.
#include <cmath>
#include <cstdint>

#include "engine/base/qx_geometry.h"

namespace {

const double kUnitsPerDegree = 3686400.0;  // 1/1024 arc-second

// The datum's own sine: a truncated series over [0, π]; kept rather than sin() so that positions
// match the stored data to the last unit.
double _qx_datum_sine(double t) {
    // Reduces |t| modulo 2π and, above π, uses sin(a + π) = −sin(a) to fold into [0, π] by
    // flipping the sign. Example: t = −4 gives a = 4, then a ≈ 0.858 with the sign flipped twice,
    // returning about +0.757.
    double a = fabs(t);
    a -= floor(a / 6.28318530717959) * 6.28318530717959;
    bool negative = t < 0;
    if (a > 3.141592653589793) {
        a -= 3.141592653589793;
        negative = !negative;
    }
    double a2 = a * a;
    double a3 = a2 * a, a5 = a3 * a2, a7 = a5 * a2, a9 = a7 * a2, a11 = a9 * a2;
    double r = a - 0.166666666666667 * a3 + 0.00833333333333333 * a5 - 0.000198412698412698 * a7 +
               2.75573192239859e-6 * a9 - 2.50521083854417e-8 * a11;
    return negative ? -r : r;
}

}  // namespace

bool qx_transform_lonlat(double longitude, double latitude, double* out_longitude,
                         double* out_latitude) {
    *out_longitude = 0;
    *out_latitude = 0;
    // Out-of-range values fail before the unsigned conversion, which they would overflow.
    if (!(longitude >= 0 && longitude < 1000 && latitude >= 0 && latitude < 1000)) return false;
    // The bounds check above keeps the product below 2^32 (1000 × 3686400 = 3686400000). The cast
    // truncates the input to whole units, so lon and lat below are the quantized position.
    uint32_t X = (uint32_t)(longitude * kUnitsPerDegree);
    uint32_t Y = (uint32_t)(latitude * kUnitsPerDegree);
    double lon = X / kUnitsPerDegree;
    double lat = Y / kUnitsPerDegree;
    // Positions outside this box fail with both outputs left at 0.
    if (lon < 72.004 || lon > 137.8347 || lat < 0.8293 || lat > 55.8271) return false;

    const double k6Pi = 18.849555921538762, k2Pi = 6.283185307179588, kPi = 3.141592653589794;
    const double kPi3 = 1.047197551196598, kPi12 = 0.2617993877991495, kPi30 = 0.1047197551196598;
    // Both shifts are polynomials and sine sums of the offsets r and c from 105°E, 35°N; T is
    // added to both.
    double r = lon - 105.0, c = lat - 35.0;
    double T = (20.0 * _qx_datum_sine(k6Pi * r) + 20.0 * _qx_datum_sine(k2Pi * r)) * 0.6667;
    double dlon = 300.0 + r + 2.0 * c + 0.1 * r * r + 0.1 * r * c + 0.1 * sqrt(fabs(r)) + T +
                  (20.0 * _qx_datum_sine(kPi * r) + 40.0 * _qx_datum_sine(kPi3 * r)) * 0.6667 +
                  (150.0 * _qx_datum_sine(kPi12 * r) + 300.0 * _qx_datum_sine(kPi30 * r)) * 0.6667 +
                  0.3;
    double dlat = -100.0 + 2.0 * r + 3.0 * c + 0.2 * c * c + 0.1 * r * c + 0.2 * sqrt(fabs(r)) + T +
                  (20.0 * _qx_datum_sine(kPi * c) + 40.0 * _qx_datum_sine(kPi3 * c)) * 0.6667 +
                  (160.0 * _qx_datum_sine(kPi12 * c) + 320.0 * _qx_datum_sine(kPi30 * c)) * 0.6667 +
                  0.3;
    double phi = lat * 0.0174532925199433;
    double s = _qx_datum_sine(phi);
    // J depends only on latitude. The longitude shift is also divided by cos(phi), so a given dlon
    // turns into more degrees of longitude at higher latitudes.
    double J = 1.0 - 0.00669342 * s * s;
    double lon2 = lon + dlon * 180.0 / (6378245.0 / sqrt(J) * cos(phi) * 3.1415926);
    double lat2 = lat + dlat * 180.0 / (6335552.7273521 / (J * sqrt(J)) * 3.1415926);
    *out_longitude = trunc(lon2 * kUnitsPerDegree) / kUnitsPerDegree;
    *out_latitude = trunc(lat2 * kUnitsPerDegree) / kUnitsPerDegree;
    return true;
}
