#include "kit/window/frame_pacer.h"

#include "kit/base/verbose.h"
#include "kit/runloop/run_loop.h"

namespace kit {

namespace {

// Frames come no faster than the display refreshes.
constexpr double kFrameInterval = 1.0 / 60.0;

}  // namespace

std::shared_ptr<FramePacer> FramePacer::create(RunLoop& loop, std::function<Scene()> scene,
                                               std::function<void(bool forced)> compose) {
    return std::shared_ptr<FramePacer>(new FramePacer(loop, std::move(scene), std::move(compose)));
}

FramePacer::FramePacer(RunLoop& loop, std::function<Scene()> scene, std::function<void(bool forced)> compose)
    : loop_(loop), scene_(std::move(scene)), compose_(std::move(compose)), seenWork_(loop.workCount()) {}

void FramePacer::frameIfChanged(bool force) {
    if (composing_ || !scene_ || !compose_) return;
    // Nothing ran since the last look: nothing can have changed.
    const uint64_t work = loop_.workCount();
    if (!force && work == seenWork_) return;
    seenWork_ = work;
    const Scene scene = scene_();
    if (!force && everComposed_ && scene.sum == composedSum_) {
        // Work that changed nothing on screen (a timer that found nothing to do) composes nothing.
        if (!restNoted_) note("nothing on screen changed: no frame composed");
        restNoted_ = true;
        if (scene.animating) wakeAfter(kFrameInterval);
        return;
    }
    const double now = loop_.now();
    if (!force && lastFrame_ >= 0 && now - lastFrame_ < kFrameInterval) {
        wakeAfter(kFrameInterval - (now - lastFrame_));
        return;
    }
    composing_ = true;
    compose_(force);
    composing_ = false;
    ++composed_;
    lastFrame_ = now;
    everComposed_ = true;
    // Taken after drawing, which lays the views out and clears their marks for redrawing; what
    // the drawing itself ran is part of this frame.
    const Scene shown = scene_();
    composedSum_ = shown.sum;
    seenWork_ = loop_.workCount();
    if (shown.animating) wakeAfter(kFrameInterval);
}

// One wake-up of the loop at a time; its running is work, so the next look composes if needed.
void FramePacer::wakeAfter(double seconds) {
    if (wakeScheduled_) return;
    wakeScheduled_ = true;
    std::weak_ptr<FramePacer> weak = weak_from_this();
    loop_.after(seconds, [weak] {
        if (auto self = weak.lock()) self->wakeScheduled_ = false;
    });
}

}  // namespace kit
