// The position service: filters fixes, converts them to the map datum, tells observers, and shows
// the location-failure alerts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "kit/device/location_provider.h"
#include "kit/ui/containers/alert_view.h"


// A raw position as the receiver gives it, in degrees.
struct LocationCoordinate {
    double latitude = 0, longitude = 0;
};

// What an observer of the position service answers; each has a default that does nothing.
class LocationEventHandleProtocol {
public:
    virtual ~LocationEventHandleProtocol() = default;
    virtual void handleLocationUpdateEvent(MapPoint /*location*/) {}
    virtual void handleLocationFailEvent() {}
    virtual void updateDirection(double /*direction*/) {}
    virtual void handleChangeCityEvent() {}
};

class LocationManager : public kit::LocationDelegate,
                        public kit::AlertViewDelegate,
                        public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr const char* kLocationUpdate = "locationManagerLocationUpdate";
    static constexpr const char* kLocationFail = "locationManagerLocationFail";
    static constexpr const char* kUpdateDirection = "locationManagerUpdateDirection";
    static constexpr const char* kChangeCity = "locationManagerChangeCity";
    static constexpr double kDistanceFilter = 10.0;   // metres
    static constexpr double kHeadingFilter = 2.0;     // degrees
    static constexpr double kStaleFixSeconds = 300;

    // Sets up and starts location updates on the provider (a device without a receiver when
    // null). Reads the language table and the settings of the context.
    static std::shared_ptr<LocationManager> create(std::shared_ptr<kit::LocationProvider> provider);
    ~LocationManager() override;

    // The running provider; null after a stop.
    const std::shared_ptr<kit::LocationProvider>& locationManager() const { return running_; }
    // Last accepted raw position; (0, 0) after a stop.
    LocationCoordinate coordinate() const { return coordinate_; }
    // National datum: (-1, -1) without a usable fix, (0, 0) after a failure.
    MapPoint location() const { return location_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    // The last raw platform fix (no datum offset); nothing before the first.
    const std::optional<kit::LocationFix>& lastFix() const { return lastFix_; }
    double direction() const { return direction_; }
    bool shouldAlert() const { return shouldAlert_; }
    void setShouldAlert(bool on) { shouldAlert_ = on; }
    bool firstSetUp() const { return firstSetUp_; }
    bool firstLocateSuccess() const { return firstLocateSuccess_; }
    const std::shared_ptr<kit::AlertView>& locationFailAlert() const { return locationFailAlert_; }
    const std::shared_ptr<kit::AlertView>& locationHelp() const { return locationHelp_; }
    const std::vector<std::weak_ptr<kit::AlertView>>& reshowedAlertViewArray() const {
        return reshowedAlertViewArray_;
    }

    void setLocationFailState();
    void locationFailEvent();
    void resetLocationManager();
    void stopLocationManager();
    void setStateForAppEnterBackground();
    void setStateForAppEnterForeground();
    // Clears every overlay and alert for the location help screen.
    void goToLocationHelpView();

    // Registrations on the default notification centre, held weakly; nothing for null.
    static void addLocationUpdateAndFailObserver(const std::shared_ptr<LocationEventHandleProtocol>& observer);
    static void removeLocationUpdateAndFailObserver(const LocationEventHandleProtocol* observer);
    static void addLocationUpdateAndFailObserverAndUpdateDirection(
        const std::shared_ptr<LocationEventHandleProtocol>& observer);
    static void removeLocationUpdateAndFailObserverAndUpdateDirection(const LocationEventHandleProtocol* observer);
    static void addChangeCityObserver(const std::shared_ptr<LocationEventHandleProtocol>& observer);
    static void removeChangeCityObserver(const LocationEventHandleProtocol* observer);

    // Provider callbacks.
    void locationDidUpdate(const kit::LocationFix& newFix,
                           const std::optional<kit::LocationFix>& oldFix) override;
    void headingDidUpdate(const kit::Heading& heading) override;
    void locationDidFail(kit::LocationErrorCode code) override;
    // Alert callback.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

private:
    explicit LocationManager(std::shared_ptr<kit::LocationProvider> provider);
    void setUp();
    void detach();
    void handleUpdate();
    void reshowAlerts();
    void showAndRegister(const std::shared_ptr<kit::AlertView>& alert);

    std::shared_ptr<kit::LocationProvider> provider_;
    std::shared_ptr<kit::LocationProvider> running_;
    LocationCoordinate coordinate_;
    MapPoint location_{-1, -1};
    double horizontalAccuracy_ = 0;
    std::optional<kit::LocationFix> lastFix_;
    double direction_ = 0;
    bool shouldMoveToCurrentPosition_ = true;
    bool firstLocateSuccess_ = false;
    bool shouldAlert_ = false;
    bool firstSetUp_ = false;
    std::shared_ptr<kit::AlertView> locationFailAlert_;
    std::shared_ptr<kit::AlertView> locationHelp_;
    std::vector<std::weak_ptr<kit::AlertView>> reshowedAlertViewArray_;
};
