// The location service here: no receiver, so fixes come from a setting or from a test's script.
#pragma once

#include <optional>
#include <vector>

#include "kit/device/location_provider.h"

namespace kit {

class ScriptedLocationProvider : public LocationProvider {
public:
    bool servicesEnabled() const override { return servicesEnabled_; }
    bool headingAvailable() const override { return headingAvailable_; }
    void setServicesEnabled(bool on) { servicesEnabled_ = on; }
    void setHeadingAvailable(bool on) { headingAvailable_ = on; }

    void setDelegate(std::weak_ptr<LocationDelegate> delegate) override { delegate_ = std::move(delegate); }
    void requestAlwaysAuthorization() override { ++authorizationRequests_; }
    void startUpdatingLocation(double desiredAccuracy, double distanceFilterMeters) override;
    void stopUpdatingLocation() override { updating_ = false; }
    void startUpdatingHeading(double headingFilterDegrees) override;
    void stopUpdatingHeading() override { headingUpdating_ = false; }
    double desiredAccuracy() const override { return desiredAccuracy_; }

    // A position handed out after every start, through the main run loop as a real service
    // would; none by default.
    void setFixedFix(std::optional<LocationFix> fix) { fixedFix_ = std::move(fix); }
    const std::optional<LocationFix>& fixedFix() const { return fixedFix_; }
    // The fixed position reaches the delegate within the start itself, as from a service that
    // already knows where the device is (a phone's last known position).
    void setFixKnownAtStart(bool known) { fixKnownAtStart_ = known; }

    // Script: each reaches the delegate at once while updates run (and services are enabled);
    // false when nobody heard it.
    bool deliverFix(const LocationFix& fix);
    bool deliverHeading(const Heading& heading);
    bool deliverFailure(LocationErrorCode code);

    bool isUpdating() const { return updating_; }
    bool isUpdatingHeading() const { return headingUpdating_; }
    double distanceFilter() const { return distanceFilter_; }
    double headingFilter() const { return headingFilter_; }
    int authorizationRequests() const { return authorizationRequests_; }
    int starts() const { return starts_; }
    const std::optional<LocationFix>& lastFix() const { return lastFix_; }

private:
    bool servicesEnabled_ = true;
    bool headingAvailable_ = true;
    std::weak_ptr<LocationDelegate> delegate_;
    bool updating_ = false, headingUpdating_ = false;
    double desiredAccuracy_ = kLocationAccuracyBest, distanceFilter_ = 0, headingFilter_ = 0;
    int authorizationRequests_ = 0, starts_ = 0;
    std::optional<LocationFix> fixedFix_;
    bool fixKnownAtStart_ = false;
    std::optional<LocationFix> lastFix_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards posted deliveries
};

}  // namespace kit
