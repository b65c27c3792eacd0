// The main run loop: work posted from any thread, timers and delayed calls on one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "kit/base/value.h"
#include "kit/runloop/clock.h"

namespace kit {

class RunLoop;

// A repeating or one-shot timer. The loop keeps a scheduled timer alive until it is
// invalidated (or a one-shot timer has fired); the caller may keep a pointer to invalidate it.
// A timer made with a target holds it weakly: once the target is gone the timer invalidates
// itself instead of firing.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> schedule(double interval, bool repeats, Callback fn);
    static std::shared_ptr<Timer> schedule(RunLoop& loop, double interval, bool repeats,
                                           Callback fn);
    // fn(target, timer) runs only while the target lives.
    template <class T, class F>
    static std::shared_ptr<Timer> scheduleFor(const std::shared_ptr<T>& target, double interval,
                                              bool repeats, F fn);
    template <class T, class F>
    static std::shared_ptr<Timer> scheduleFor(RunLoop& loop, const std::shared_ptr<T>& target,
                                              double interval, bool repeats, F fn);

    // Stops the timer for good; safe from inside its own callback and from any thread.
    void invalidate();
    bool isValid() const;
    // Runs the callback now, outside the schedule; a one-shot timer is then invalidated.
    void fire();
    // Moves the next firing to `seconds` from now (a repeating timer keeps its interval).
    void fireAfter(double seconds);

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireTime() const;  // on the loop's clock
    Value userInfo;

    Timer(RunLoop& loop, double interval, bool repeats, Callback fn);

private:
    friend class RunLoop;
    bool targetGone() const { return hasTarget_ && target_.expired(); }

    RunLoop& loop_;
    const double interval_;
    const bool repeats_;
    Callback fn_;
    bool hasTarget_ = false;
    std::weak_ptr<void> target_;
    const void* owner_ = nullptr;  // for cancelling delayed calls by owner
    // Guarded by the loop's mutex.
    bool valid_ = true;
    std::pair<double, uint64_t> key_{};
};

// Handle of a delayed call: cancel() before it runs and it never runs. Dropping the handle
// does not cancel.
class DelayedCall {
public:
    DelayedCall() = default;
    explicit DelayedCall(std::weak_ptr<Timer> t) : timer_(std::move(t)) {}
    void cancel();
    bool isPending() const;

private:
    std::weak_ptr<Timer> timer_;
};

class RunLoop {
public:
    // The loop of the main thread: screens, timers and request completions run on it.
    static RunLoop& main();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Thread-safe: fn runs later on the loop's thread, in posting order.
    void post(std::function<void()> fn);

    // fn runs on the loop `seconds` from now (on the loop's clock).
    DelayedCall after(double seconds, std::function<void()> fn);
    // As after(), but skipped when `owner` is gone by then; cancelDelayedCalls(owner) drops it.
    template <class T>
    DelayedCall after(double seconds, const std::shared_ptr<T>& owner,
                      std::function<void()> fn);
    // Cancels every pending delayed call made with this owner.
    void cancelDelayedCalls(const void* owner);

    // Runs posted work and the timers due now until nothing is left; returns how many ran.
    size_t runUntilIdle();
    // Runs the loop, waiting in real time for posted work (and for timers on a real clock),
    // until pred() holds or `timeoutSeconds` of real time have passed. True when pred() held.
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
    void runFor(double seconds);
    // The program's loop: runs until quit() (from any thread).
    void run();
    void quit();

    // Blocks until posted work is waiting (without running it) or the real timeout passes.
    bool waitForPosted(double timeoutSeconds) const;

    Clock& clock() const;
    // Thread-safe: read under the loop's lock, so a virtual clock that goes away meanwhile is
    // never read.
    double now() const;
    bool clockIsReal() const;
    // Drops posted work and invalidates all timers (a clean loop for a new test).
    void discardAll();

    // Earliest time a scheduled timer fires, if any.
    std::optional<double> nextTimerTime() const;

    // Posted functions and timer firings run so far: a watcher compares two counts to tell
    // whether anything happened in between.
    uint64_t workCount() const { return work_.load(); }
    // Runs on the loop's thread whenever run(), runFor() or runUntil() has run out of work,
    // before it waits: where a window draws what the work changed. Empty removes it.
    void setBeforeWaiting(std::function<void()> fn) { beforeWaiting_ = std::move(fn); }

private:
    friend class Timer;
    friend class VirtualClock;
    void setClock(Clock* c);
    void add(const std::shared_ptr<Timer>& t, double fireTime);
    void remove(Timer& t);
    size_t runPosted();
    size_t fireTimersDue(double until);
    void waitForWork(double realSeconds);

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    std::map<std::pair<double, uint64_t>, std::shared_ptr<Timer>> timers_;
    uint64_t nextSeq_ = 0;
    Clock* clock_;
    bool quit_ = false;
    std::atomic<uint64_t> work_{0};
    std::function<void()> beforeWaiting_;
};

template <class T, class F>
std::shared_ptr<Timer> Timer::scheduleFor(RunLoop& loop, const std::shared_ptr<T>& target,
                                          double interval, bool repeats, F fn) {
    std::weak_ptr<T> weak = target;
    auto t = std::make_shared<Timer>(loop, interval, repeats, [weak, fn](Timer& self) {
        if (auto strong = weak.lock()) fn(*strong, self);
    });
    t->hasTarget_ = true;
    t->target_ = target;
    loop.add(t, loop.now() + t->interval_);
    return t;
}

template <class T, class F>
std::shared_ptr<Timer> Timer::scheduleFor(const std::shared_ptr<T>& target, double interval,
                                          bool repeats, F fn) {
    return scheduleFor(RunLoop::main(), target, interval, repeats, std::move(fn));
}

template <class T>
DelayedCall RunLoop::after(double seconds, const std::shared_ptr<T>& owner,
                           std::function<void()> fn) {
    std::weak_ptr<T> weak = owner;
    auto t = std::make_shared<Timer>(*this, 0, false, [weak, fn = std::move(fn)](Timer&) {
        if (auto strong = weak.lock()) fn();
    });
    t->hasTarget_ = true;
    t->target_ = owner;
    t->owner_ = static_cast<const void*>(owner.get());
    add(t, now() + (seconds > 0 ? seconds : 0));
    return DelayedCall(t);
}

}  // namespace kit
