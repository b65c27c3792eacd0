/*
 * Gives the current time from a clock function held in a locked static, or from the system clock
 * when none is set.
 */
#include "kit/base/date.h"

#include <chrono>
#include <mutex>

namespace kit {

namespace {

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

std::function<double()>& clockFunction() {
    static std::function<double()> f;
    return f;
}

}  // namespace

Date Date::now() {
    std::function<double()> f;
    {
        std::lock_guard lock(clockMutex());
        // The function is copied under the lock and called after it, so a clock function may
        // itself call now or setClock.
        f = clockFunction();
    }
    if (f) return {f()};
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(since).count()};
}

void Date::setClock(std::function<double()> secondsSince1970) {
    std::lock_guard lock(clockMutex());
    clockFunction() = std::move(secondsSince1970);
}

}  // namespace kit
