/*
 * Stands in for a location service: a start records the requested accuracy and filter and hands
 * out the configured fixed position, either within the start or on a later main-loop turn, while
 * test calls deliver fixes, headings and failures to the weakly held delegate.
 */
#include "kit/device/scripted_location_provider.h"

#include "kit/runloop/run_loop.h"

namespace kit {

void ScriptedLocationProvider::startUpdatingLocation(double desiredAccuracy, double distanceFilterMeters) {
    desiredAccuracy_ = desiredAccuracy;
    distanceFilter_ = distanceFilterMeters;
    updating_ = true;
    ++starts_;
    if (fixedFix_ && servicesEnabled_ && fixKnownAtStart_) {
        deliverFix(*fixedFix_);
    } else if (fixedFix_ && servicesEnabled_) {
        // The task holds only a weak copy of the alive token, so a provider destroyed before its
        // turn is never touched; deliverFix still drops the fix if updates stopped meanwhile.
        std::weak_ptr<int> alive = alive_;
        LocationFix fix = *fixedFix_;
        RunLoop::main().post([this, alive, fix] {
            if (alive.lock()) deliverFix(fix);
        });
    }
}

void ScriptedLocationProvider::startUpdatingHeading(double headingFilterDegrees) {
    headingFilter_ = headingFilterDegrees;
    // Heading updates start only where a heading is available; the filter is recorded either way.
    headingUpdating_ = headingAvailable_;
}

bool ScriptedLocationProvider::deliverFix(const LocationFix& fix) {
    auto delegate = delegate_.lock();
    if (!updating_ || !servicesEnabled_ || !delegate) return false;
    // The previous fix goes to the delegate as oldFix, and lastFix_ changes only when a delegate
    // hears the fix.
    std::optional<LocationFix> old = lastFix_;
    lastFix_ = fix;
    delegate->locationDidUpdate(fix, old);
    return true;
}

bool ScriptedLocationProvider::deliverHeading(const Heading& heading) {
    auto delegate = delegate_.lock();
    if (!headingUpdating_ || !delegate) return false;
    delegate->headingDidUpdate(heading);
    return true;
}

bool ScriptedLocationProvider::deliverFailure(LocationErrorCode code) {
    auto delegate = delegate_.lock();
    if (!delegate) return false;
    delegate->locationDidFail(code);
    return true;
}

}  // namespace kit
