// A display link on the kit run loop: calls its target once per screen refresh while not paused.
#pragma once

#include <functional>
#include <memory>

namespace kit {

class RunLoop;
class Timer;

class DisplayLink {
public:
    // The callback gets the loop's clock time of the refresh.
    using Callback = std::function<void(double timestamp)>;

    static constexpr double kRefreshInterval = 1.0 / 60.0;

    // Starts paused; the callback runs on `loop` (the main loop unless told).
    explicit DisplayLink(Callback callback);
    DisplayLink(RunLoop& loop, Callback callback);
    // Invalidates: no refresh reaches a destroyed owner.
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Pausing stops the refreshes until resumed; resuming a running link changes nothing.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Stops for good.
    void invalidate();
    bool isValid() const { return valid_; }
    // Refreshes delivered so far.
    unsigned long frameCount() const { return frames_; }

private:
    void tick(double timestamp);

    RunLoop& loop_;
    Callback callback_;
    std::shared_ptr<Timer> timer_;
    bool paused_ = true;
    bool valid_ = true;
    unsigned long frames_ = 0;
};

}  // namespace kit
