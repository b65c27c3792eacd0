// Position and heading from the location service, and the geodesic distance between two places.
#pragma once

#include <memory>
#include <optional>

namespace kit {

struct LocationFix {
    double latitude = 0, longitude = 0;  // degrees, WGS 84
    double horizontalAccuracy = 0;       // metres; negative means invalid
    double altitude = 0;
    double verticalAccuracy = 0;  // metres
    double speed = -1;            // metres per second; negative when unknown
    double timestamp = 0;  // seconds on the wall clock
};

struct Heading {
    double magneticHeading = 0;  // degrees clockwise from magnetic north
    double trueHeading = -1;
    double headingAccuracy = 0;  // negative means invalid
};

enum class LocationErrorCode { Unknown = 0, Denied = 1, Network = 2, HeadingFailure = 3 };

// Accuracy wishes the service understands; "best" is the finest it can do.
inline constexpr double kLocationAccuracyBest = -1;

class LocationDelegate {
public:
    virtual ~LocationDelegate() = default;
    virtual void locationDidUpdate(const LocationFix& newFix, const std::optional<LocationFix>& oldFix) = 0;
    virtual void headingDidUpdate(const Heading&) {}
    virtual void locationDidFail(LocationErrorCode) {}
};

class LocationProvider {
public:
    virtual ~LocationProvider() = default;

    virtual bool servicesEnabled() const = 0;
    virtual bool headingAvailable() const = 0;

    // Not retained: a delegate that went away hears nothing.
    virtual void setDelegate(std::weak_ptr<LocationDelegate> delegate) = 0;
    virtual void requestAlwaysAuthorization() = 0;
    virtual void startUpdatingLocation(double desiredAccuracy, double distanceFilterMeters) = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual void startUpdatingHeading(double headingFilterDegrees) = 0;
    virtual void stopUpdatingHeading() = 0;
    virtual double desiredAccuracy() const = 0;
};

// Distance in metres along the WGS 84 ellipsoid (0 for the same point).
double geodesicDistance(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace kit
