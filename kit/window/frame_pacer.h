// When a window composes its next frame: only once something changed what a frame would show (a
// view marked for redrawing, a text or a picture changed, the caret's blink, a map frame drawn),
// and no faster than the display refreshes. An idle window composes nothing, however many timers
// tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kit {

class RunLoop;

class FramePacer : public std::enable_shared_from_this<FramePacer> {
public:
    // What a frame would show, summed up without drawing it (ViewRenderer::fingerprint and what
    // the window draws beside the views).
    struct Scene {
        uint64_t sum = 0;
        // Frames change with time alone (an image animation): the pacer comes back each refresh.
        bool animating = false;
    };

    // `scene` is asked after each round of the loop's work; `compose` composes and shows a frame
    // (`forced`: shown even when it comes out as the one shown).
    static std::shared_ptr<FramePacer> create(RunLoop& loop, std::function<Scene()> scene,
                                              std::function<void(bool forced)> compose);

    // After a round of work: composes when the scene differs from the one composed last, or when
    // forced. A frame due sooner than a refresh after the last is put off to that refresh.
    void frameIfChanged(bool force = false);

    unsigned long framesComposed() const { return composed_; }

private:
    FramePacer(RunLoop& loop, std::function<Scene()> scene, std::function<void(bool forced)> compose);
    void wakeAfter(double seconds);

    RunLoop& loop_;
    std::function<Scene()> scene_;
    std::function<void(bool forced)> compose_;
    uint64_t seenWork_ = 0;
    bool everComposed_ = false;
    uint64_t composedSum_ = 0;
    double lastFrame_ = -1;
    bool wakeScheduled_ = false;
    bool composing_ = false;
    bool restNoted_ = false;
    unsigned long composed_ = 0;
};

}  // namespace kit
