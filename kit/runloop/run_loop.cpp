#include "kit/runloop/run_loop.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace kit {

namespace {
// A repeating timer never fires more often than this, so a zero interval cannot spin.
constexpr double kMinRepeatInterval = 0.0001;
// Bound on rounds of runUntilIdle(), so work that keeps re-posting itself cannot hang it.
constexpr size_t kMaxIdleRounds = 100000;
// How often runUntil() looks at its predicate while nothing is posted.
constexpr double kPredicatePollSeconds = 0.005;

// Past a deadline or quit(), a loop still runs this many rounds, so work that posts its follow-up
// (a drain with a deadline already passed) finishes; work that keeps coming, as from a peer
// streaming without pause, cannot hold the loop off longer.
constexpr size_t kRoundsPastStop = 64;

// Rounds of posted work and due timers until a round finds none, or stop() holds once
// kRoundsPastStop rounds ran; how many pieces of work ran.
template <class Round, class Stop>
size_t roundsUntilIdle(Round round, Stop stop) {
    size_t total = 0;
    for (size_t count = 1; count <= kMaxIdleRounds; ++count) {
        const size_t n = round();
        if (n == 0) break;
        total += n;
        if (count >= kRoundsPastStop && stop()) break;
    }
    return total;
}
}  // namespace

// ---- Timer ----

Timer::Timer(RunLoop& loop, double interval, bool repeats, Callback fn)
    : loop_(loop),
      interval_(repeats ? std::fmax(interval, kMinRepeatInterval) : std::fmax(interval, 0.0)),
      repeats_(repeats),
      fn_(std::move(fn)) {}

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, Callback fn) {
    return schedule(RunLoop::main(), interval, repeats, std::move(fn));
}

std::shared_ptr<Timer> Timer::schedule(RunLoop& loop, double interval, bool repeats,
                                       Callback fn) {
    auto t = std::make_shared<Timer>(loop, interval, repeats, std::move(fn));
    loop.add(t, loop.now() + t->interval_);
    return t;
}

void Timer::invalidate() { loop_.remove(*this); }

bool Timer::isValid() const {
    std::lock_guard lock(loop_.mutex_);
    return valid_;
}

double Timer::fireTime() const {
    std::lock_guard lock(loop_.mutex_);
    return key_.first;
}

void Timer::fire() {
    if (!isValid()) return;
    if (targetGone()) {
        invalidate();
        return;
    }
    auto keep = shared_from_this();
    if (!repeats_) invalidate();
    if (fn_) fn_(*this);
}

void Timer::fireAfter(double seconds) {
    auto self = shared_from_this();
    std::lock_guard lock(loop_.mutex_);
    if (!valid_) return;
    loop_.timers_.erase(key_);
    key_ = {loop_.clock_->now() + (seconds > 0 ? seconds : 0), loop_.nextSeq_++};
    loop_.timers_.emplace(key_, self);
    loop_.wake_.notify_all();
}

// ---- DelayedCall ----

void DelayedCall::cancel() {
    if (auto t = timer_.lock()) t->invalidate();
}

bool DelayedCall::isPending() const {
    auto t = timer_.lock();
    return t && t->isValid();
}

// ---- RunLoop ----

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : clock_(&RealClock::shared()) {}

RunLoop::~RunLoop() { discardAll(); }

Clock& RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return *clock_;
}

double RunLoop::now() const {
    std::lock_guard lock(mutex_);
    return clock_->now();
}

bool RunLoop::clockIsReal() const {
    std::lock_guard lock(mutex_);
    return clock_->isReal();
}

void RunLoop::setClock(Clock* c) {
    std::lock_guard lock(mutex_);
    clock_ = c ? c : &RealClock::shared();
}

void RunLoop::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(fn));
    wake_.notify_all();
}

DelayedCall RunLoop::after(double seconds, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(*this, 0, false, [fn = std::move(fn)](Timer&) {
        if (fn) fn();
    });
    add(t, now() + (seconds > 0 ? seconds : 0));
    return DelayedCall(t);
}

void RunLoop::cancelDelayedCalls(const void* owner) {
    std::vector<std::shared_ptr<Timer>> dropped;
    {
        std::lock_guard lock(mutex_);
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->second->owner_ == owner && owner) {
                it->second->valid_ = false;
                dropped.push_back(std::move(it->second));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Destroyed outside the lock: their captures may call back into the loop.
}

void RunLoop::add(const std::shared_ptr<Timer>& t, double fireTime) {
    std::lock_guard lock(mutex_);
    t->key_ = {fireTime, nextSeq_++};
    t->valid_ = true;
    timers_.emplace(t->key_, t);
    wake_.notify_all();
}

void RunLoop::remove(Timer& t) {
    std::shared_ptr<Timer> dropped;
    std::lock_guard lock(mutex_);
    if (!t.valid_) return;
    t.valid_ = false;
    auto it = timers_.find(t.key_);
    if (it != timers_.end() && it->second.get() == &t) {
        dropped = std::move(it->second);
        timers_.erase(it);
    }
    // `dropped` may be the last owner; it must outlive the lock guard, hence the order above.
}

std::optional<double> RunLoop::nextTimerTime() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

size_t RunLoop::runPosted() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(posted_);
    }
    size_t n = 0;
    while (!batch.empty()) {
        auto fn = std::move(batch.front());
        batch.pop_front();
        ++work_;
        fn();
        ++n;
    }
    return n;
}

size_t RunLoop::fireTimersDue(double until) {
    size_t n = 0;
    for (;;) {
        std::shared_ptr<Timer> t;
        {
            std::lock_guard lock(mutex_);
            if (timers_.empty() || timers_.begin()->first.first > until) break;
            auto it = timers_.begin();
            t = std::move(it->second);
            timers_.erase(it);
            if (t->repeats_) {
                // Missed firings are skipped, as a busy loop would; the next one is in the future.
                double next = t->key_.first + t->interval_;
                const double now = clock_->now();
                if (next <= now) next += std::ceil((now - next) / t->interval_ + 1e-9) * t->interval_;
                if (next <= t->key_.first) next = t->key_.first + t->interval_;
                t->key_ = {next, nextSeq_++};
                timers_.emplace(t->key_, t);
            } else {
                t->valid_ = false;
            }
        }
        ++n;
        ++work_;
        if (t->targetGone()) {
            t->invalidate();
            continue;
        }
        if (t->fn_) t->fn_(*t);
    }
    return n;
}

size_t RunLoop::runUntilIdle() {
    const double until = now();
    return roundsUntilIdle([&] { return runPosted() + fireTimersDue(until); }, [] { return false; });
}

void RunLoop::waitForWork(double realSeconds) {
    std::unique_lock lock(mutex_);
    if (!posted_.empty() || quit_) return;
    double wait = realSeconds;
    if (clock_->isReal() && !timers_.empty())
        wait = std::fmin(wait, timers_.begin()->first.first - clock_->now());
    if (wait <= 0) return;
    // Long waits are cut into slices: a huge double does not convert to a clock duration.
    wake_.wait_for(lock, std::chrono::duration<double>(std::fmin(wait, 3600.0)));
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    const double deadline = RealClock::shared().now() + timeoutSeconds;
    const auto late = [deadline] { return RealClock::shared().now() >= deadline; };
    const auto runRounds = [this, &late] {
        const double until = now();
        return roundsUntilIdle([&] { return runPosted() + fireTimersDue(until); }, late);
    };
    size_t turnsPastStop = 0;
    for (;;) {
        runRounds();
        // Work the hook made (or that came meanwhile) runs, and the hook sees it, before a wait.
        if (beforeWaiting_) {
            beforeWaiting_();
            if (runRounds() > 0 && (!late() || ++turnsPastStop < kRoundsPastStop)) continue;
        }
        if (pred && pred()) return true;
        const double left = deadline - RealClock::shared().now();
        if (left <= 0) return false;
        // The predicate may watch other threads or sockets, which post nothing: look again soon.
        waitForWork(pred ? std::fmin(left, kPredicatePollSeconds) : left);
    }
}

bool RunLoop::waitForPosted(double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, std::chrono::duration<double>(std::fmin(timeoutSeconds, 3600.0)),
                          [this] { return !posted_.empty(); });
}

void RunLoop::runFor(double seconds) { runUntil(nullptr, seconds); }

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    const auto quitting = [this] {
        std::lock_guard lock(mutex_);
        return quit_;
    };
    const auto runRounds = [this, &quitting] {
        const double until = now();
        return roundsUntilIdle([&] { return runPosted() + fireTimersDue(until); }, quitting);
    };
    size_t turnsPastStop = 0;
    // Sleeps until work arrives or quit() wakes it: an idle program polls nothing.
    for (;;) {
        runRounds();
        if (beforeWaiting_) {
            beforeWaiting_();
            if (runRounds() > 0 && (!quitting() || ++turnsPastStop < kRoundsPastStop)) continue;
        }
        {
            std::lock_guard lock(mutex_);
            if (quit_) {
                quit_ = false;
                return;
            }
        }
        waitForWork(std::numeric_limits<double>::infinity());
    }
}

void RunLoop::quit() {
    std::lock_guard lock(mutex_);
    quit_ = true;
    wake_.notify_all();
}

void RunLoop::discardAll() {
    std::deque<std::function<void()>> posted;
    std::map<std::pair<double, uint64_t>, std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(mutex_);
        posted.swap(posted_);
        timers.swap(timers_);
        for (auto& [key, t] : timers) t->valid_ = false;
    }
}

}  // namespace kit
