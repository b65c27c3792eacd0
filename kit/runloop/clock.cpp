/*
 * Supplies run-loop time, either from the steady clock or from a virtual clock that installs
 * itself as the loop's clock and fires timers as tests advance it.
 */
#include "kit/runloop/clock.h"

#include <chrono>

#include "kit/runloop/run_loop.h"

namespace kit {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RealClock& RealClock::shared() {
    static RealClock clock;
    return clock;
}

VirtualClock::VirtualClock(RunLoop& loop) : loop_(loop), previous_(&loop.clock()) {
    // Discarding before switching keeps work scheduled on the previous clock's time line from
    // firing against virtual time.
    loop_.discardAll();
    loop_.setClock(this);
}

VirtualClock::VirtualClock() : VirtualClock(RunLoop::main()) {}

VirtualClock::~VirtualClock() {
    loop_.discardAll();
    loop_.setClock(previous_);
}

void VirtualClock::advance(double seconds) {
    // A negative or zero step only runs pending work, so time never moves backwards.
    const double target = now_.load() + (seconds > 0 ? seconds : 0);
    loop_.runUntilIdle();
    while (auto next = loop_.nextTimerTime()) {
        if (*next > target) break;
        // An overdue timer leaves now_ where it is instead of pulling it back to the timer's time.
        if (*next > now_.load()) now_ = *next;
        loop_.runUntilIdle();
    }
    now_ = target;
    loop_.runUntilIdle();
}

void VirtualClock::runUntilIdle() { loop_.runUntilIdle(); }

}  // namespace kit
