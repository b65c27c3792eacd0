// Points in time as seconds since 1970 (UTC), with a clock that tests can replace.
#pragma once

#include <compare>
#include <functional>

namespace kit {

struct Date {
    double seconds = 0;  // since 1970-01-01 00:00:00 UTC

    // Reads the clock set by setClock, else the system's real time.
    static Date now();
    // A null function restores the real clock. Tests and the virtual run-loop clock plug in here.
    static void setClock(std::function<double()> secondsSince1970);

    Date addingSeconds(double s) const { return {seconds + s}; }
    double timeIntervalSince(Date other) const { return seconds - other.seconds; }

    auto operator<=>(const Date&) const = default;
};

}  // namespace kit
