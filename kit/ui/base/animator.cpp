/*
 * Keeps every pending animation as a Record in a process-wide registry until it finishes, on a
 * main run-loop timer or early through a removal. Block and named animations learn their views
 * through a capture stack: the record's view list is pushed, and views call noteChange into the
 * innermost list. Named animations also wait on an open stack until commitAnimations schedules
 * them. finish is the single exit that ends records.
 */
#include "kit/ui/base/animator.h"

#include <algorithm>
#include <memory>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view.h"

namespace kit {

namespace {

// Views are held weakly, so a record never keeps a view alive; an expired view matches nothing in
// touches.
struct Record {
    std::vector<std::weak_ptr<View>> views;
    std::string key;  // empty for block animations
    Animator::Completion completion;
    DelayedCall timer;
    bool done = false;
};

struct OpenAnimation {
    std::string name;
    double duration = 0;
    std::shared_ptr<Record> record;
    Animator::StopHandler stop;
};

struct Registry {
    std::vector<std::shared_ptr<Record>> records;
    std::vector<OpenAnimation> open;
    std::vector<std::vector<std::weak_ptr<View>>*> capturing;  // nested blocks note into the innermost
};

Registry& registry() {
    static Registry r;
    return r;
}

bool touches(const Record& r, const View* v) {
    return std::any_of(r.views.begin(), r.views.end(), [&](auto& w) { return w.lock().get() == v; });
}

// Marks the record done, cancels its timer and drops it from the registry before calling the
// completion. A completion that starts or removes animations therefore sees the registry without
// this record, and a record completes at most once.
void finish(const std::shared_ptr<Record>& r, bool finished) {
    if (r->done) return;
    r->done = true;
    r->timer.cancel();
    auto& list = registry().records;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    if (r->completion) r->completion(finished);
}

// Repeating records get no timer, so only a removal ends them, with finished = false. Negative
// totals are clamped to zero. The timer holds the record weakly, so once nothing else owns it the
// callback finds nothing to finish.
void schedule(const std::shared_ptr<Record>& r, double seconds, bool repeats) {
    registry().records.push_back(r);
    if (repeats) return;
    std::weak_ptr<Record> weak = r;
    r->timer = RunLoop::main().after(std::max(0.0, seconds), [weak] {
        if (auto rec = weak.lock()) finish(rec, true);
    });
}

}  // namespace

void Animator::noteChange(View& view) {
    auto& cap = registry().capturing;
    if (cap.empty()) return;
    auto weak = view.weak_from_this();
    if (weak.expired()) return;
    auto* list = cap.back();
    // Duplicates are skipped, so a view changed twice in one block is listed once.
    for (auto& w : *list)
        if (w.lock().get() == &view) return;
    list->push_back(weak);
}

void Animator::animate(double duration, const std::function<void()>& changes, Completion completion,
                       AnimationOptions options) {
    auto r = std::make_shared<Record>();
    r->completion = std::move(completion);
    registry().capturing.push_back(&r->views);
    if (changes) changes();
    registry().capturing.pop_back();
    if (!animationsEnabled() && !options.repeat) {
        // Still after the caller's statement, as the platform does.
        std::weak_ptr<Record> weak = r;
        registry().records.push_back(r);
        r->timer = RunLoop::main().after(0, [weak] {
            if (auto rec = weak.lock()) finish(rec, true);
        });
        return;
    }
    // Example: delay 0.5 and duration 0.3 complete with finished = true 0.8 seconds later, unless
    // removing an animation on a noted view ends it first.
    schedule(r, options.delay + duration, options.repeat);
}

void Animator::beginAnimations(const std::string& name, double duration) {
    auto r = std::make_shared<Record>();
    registry().open.push_back(OpenAnimation{name, duration, r, {}});
    registry().capturing.push_back(&r->views);
}

void Animator::setAnimationDidStop(StopHandler handler) {
    if (!registry().open.empty()) registry().open.back().stop = std::move(handler);
}

void Animator::commitAnimations() {
    auto& open = registry().open;
    if (open.empty()) return;
    OpenAnimation animation = std::move(open.back());
    open.pop_back();
    auto& capturing = registry().capturing;
    // Removed by address rather than popped, so this list stops capturing even when it is not on
    // top of the stack.
    capturing.erase(std::remove(capturing.begin(), capturing.end(), &animation.record->views), capturing.end());
    if (animation.stop)
        animation.record->completion = [stop = std::move(animation.stop), name = animation.name](bool finished) {
            stop(name, finished);
        };
    schedule(animation.record, animationsEnabled() ? animation.duration : 0, false);
}

size_t Animator::openAnimationCount() { return registry().open.size(); }

void Animator::addAnimation(View& view, const std::string& key, double duration, bool repeats,
                            Completion completion) {
    // An earlier animation with this key on this view ends with finished = false before the new
    // one is registered.
    removeAnimation(view, key);
    auto r = std::make_shared<Record>();
    r->views.push_back(view.weak_from_this());
    r->key = key;
    r->completion = std::move(completion);
    schedule(r, animationsEnabled() ? duration : 0, repeats);
}

void Animator::removeAnimation(View& view, const std::string& key) {
    // Iterates a copy, because finish erases from the registry and completions may add or remove
    // records.
    auto copy = registry().records;
    // An empty key never matches, so block animations are not removed by key.
    for (auto& r : copy)
        if (r->key == key && !key.empty() && touches(*r, &view)) finish(r, false);
}

void Animator::removeAllAnimations(View& view) {
    auto copy = registry().records;
    for (auto& r : copy)
        if (touches(*r, &view)) finish(r, false);
}

std::vector<std::string> Animator::animationKeys(const View& view) {
    std::vector<std::string> keys;
    for (auto& r : registry().records)
        if (!r->key.empty() && touches(*r, &view)) keys.push_back(r->key);
    return keys;
}

bool Animator::isAnimating(const View& view) {
    auto& list = registry().records;
    return std::any_of(list.begin(), list.end(), [&](auto& r) { return touches(*r, &view); });
}

void Animator::setAnimationsEnabled(bool enabled) { Application::shared().animationsEnabled = enabled; }

bool Animator::animationsEnabled() { return Application::shared().animationsEnabled; }

void Animator::reset() {
    registry().records.clear();
    registry().capturing.clear();
    registry().open.clear();
}

}  // namespace kit
