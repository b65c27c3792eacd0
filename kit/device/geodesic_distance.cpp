/*
 * Computes the distance in metres between two latitude/longitude pairs on the WGS 84 ellipsoid by
 * refining the longitude difference on an auxiliary sphere, with a spherical haversine result as
 * the last resort. Non-finite input gives NaN, and identical points give 0 before any iteration.
 */
#include <cmath>

#include "kit/device/location_provider.h"

namespace kit {
namespace {

constexpr double kA = 6378137.0;               // WGS 84 semi-major axis
constexpr double kF = 1 / 298.257223563;       // flattening
// Semi-minor axis, derived from the semi-major axis and the flattening.
constexpr double kB = kA * (1 - kF);
constexpr double kRadians = M_PI / 180;

double greatCircle(double lat1, double lon1, double lat2, double lon2) {
    double dLat = (lat2 - lat1) * kRadians, dLon = (lon2 - lon1) * kRadians;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Haversine on the mean sphere of radius 6371008.8 m; fmin stops rounding from pushing h past
    // 1, where asin would give NaN.
    return 2 * 6371008.8 * std::asin(std::sqrt(std::fmin(1.0, h)));
}

}  // namespace

// Vincenty's inverse formula; the nearly antipodal pairs where it does not converge fall back
// to the great circle on the mean sphere.
double geodesicDistance(double lat1, double lon1, double lat2, double lon2) {
    if (!std::isfinite(lat1) || !std::isfinite(lon1) || !std::isfinite(lat2) || !std::isfinite(lon2))
        return NAN;
    if (lat1 == lat2 && lon1 == lon2) return 0;
    double L = (lon2 - lon1) * kRadians;
    // Reduced latitudes: each geodetic latitude mapped onto the auxiliary sphere through the
    // flattening.
    double U1 = std::atan((1 - kF) * std::tan(lat1 * kRadians));
    double U2 = std::atan((1 - kF) * std::tan(lat2 * kRadians));
    double sinU1 = std::sin(U1), cosU1 = std::cos(U1), sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    double lambda = L;
    // At most 200 refinements of lambda; a pair still moving by 1e-12 radians or more after that
    // falls through to the great circle.
    for (int i = 0; i < 200; ++i) {
        double sinL = std::sin(lambda), cosL = std::cos(lambda);
        double sinSigma = std::sqrt((cosU2 * sinL) * (cosU2 * sinL) +
                                    (cosU1 * sinU2 - sinU1 * cosU2 * cosL) * (cosU1 * sinU2 - sinU1 * cosU2 * cosL));
        // The reduced points coincide, so the distance is 0 even though the inputs were not
        // identical.
        if (sinSigma == 0) return 0;
        double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosL;
        double sigma = std::atan2(sinSigma, cosSigma);
        double sinAlpha = cosU1 * cosU2 * sinL / sinSigma;
        double cos2Alpha = 1 - sinAlpha * sinAlpha;
        // cos2Alpha is 0 when both points lie on the equator; the term is then taken as 0 instead
        // of dividing by zero.
        double cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
        double C = kF / 16 * cos2Alpha * (4 + kF * (4 - 3 * cos2Alpha));
        double previous = lambda;
        lambda = L + (1 - C) * kF * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Converged: u2 brings in the ellipsoid's second eccentricity, and the series A and B turn
        // the spherical arc sigma into a length on the ellipsoid.
        if (std::fabs(lambda - previous) < 1e-12) {
            double u2 = cos2Alpha * (kA * kA - kB * kB) / (kB * kB);
            double A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
            double B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
            double deltaSigma =
                B * sinSigma *
                (cos2SigmaM + B / 4 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                       B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                           (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            return kB * A * (sigma - deltaSigma);
        }
    }
    return greatCircle(lat1, lon1, lat2, lon2);
}

}  // namespace kit
