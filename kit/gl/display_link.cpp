#include "kit/gl/display_link.h"

#include "kit/runloop/run_loop.h"

namespace kit {

DisplayLink::DisplayLink(Callback callback) : DisplayLink(RunLoop::main(), std::move(callback)) {}

DisplayLink::DisplayLink(RunLoop& loop, Callback callback)
    : loop_(loop), callback_(std::move(callback)) {}

DisplayLink::~DisplayLink() { invalidate(); }

void DisplayLink::setPaused(bool paused) {
    if (!valid_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        return;
    }
    // The timer holds only a plain pointer: the destructor invalidates it first.
    timer_ = Timer::schedule(loop_, kRefreshInterval, true,
                             [this](Timer&) { tick(loop_.now()); });
}

void DisplayLink::invalidate() {
    valid_ = false;
    paused_ = true;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void DisplayLink::tick(double timestamp) {
    if (!valid_ || paused_) return;
    ++frames_;
    if (callback_) callback_(timestamp);
}

}  // namespace kit
