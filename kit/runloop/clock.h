// Where time comes from: the real monotonic clock, or a virtual clock that tests advance.
#pragma once

#include <atomic>

namespace kit {

class RunLoop;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic time line; only differences mean anything.
    virtual double now() const = 0;
    // Whether time passes by itself (a run loop may wait for its timers) or only when told.
    virtual bool isReal() const = 0;
};

class RealClock final : public Clock {
public:
    double now() const override;
    bool isReal() const override { return true; }
    static RealClock& shared();
};

// Time that moves only through advance(). While it exists it is the clock of its run loop;
// it starts and ends with a clean loop, so no test sees another test's timers or tasks.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(RunLoop& loop);
    VirtualClock();  // on RunLoop::main()
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // Readable from any thread: workers stamp what they do with the loop's time.
    double now() const override { return now_.load(); }
    bool isReal() const override { return false; }

    // Moves time forward, firing every timer that comes due on the way in time order
    // (with the clock standing at each timer's time), and runs posted work in between.
    void advance(double seconds);
    // Runs posted work and due timers without moving time.
    void runUntilIdle();

    RunLoop& loop() { return loop_; }

private:
    RunLoop& loop_;
    Clock* previous_;
    std::atomic<double> now_{1000.0};
};

}  // namespace kit
