// Animations as the platform makes them: model values change at once, completions come on the clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kit {

class View;

struct AnimationOptions {
    double delay = 0;
    bool repeat = false;          // never completes by itself
    bool allowUserInteraction = false;
};

class Animator {
public:
    using Completion = std::function<void(bool finished)>;

    // Runs changes now; the views whose geometry they change are noted, so that removing their
    // animations completes this one early with finished = false. Otherwise the completion runs
    // with finished = true after delay + duration on the clock (at once when animations are off).
    static void animate(double duration, const std::function<void()>& changes, Completion completion = {},
                        AnimationOptions options = {});
    // An animation opened by name and committed later, possibly by another object than the one
    // that opened it: every geometry change between the two belongs to it. The stop handler set
    // while it is open hears (name, finished) when it completes. Openings nest; a commit closes
    // the innermost one.
    using StopHandler = std::function<void(const std::string& name, bool finished)>;
    static void beginAnimations(const std::string& name, double duration);
    static void setAnimationDidStop(StopHandler handler);
    static void commitAnimations();
    // How many opened animations wait for their commit.
    static size_t openAnimationCount();

    // A keyed layer animation (rotation, marquee): replaces one of the same key on the view.
    static void addAnimation(View& view, const std::string& key, double duration, bool repeats,
                             Completion completion = {});
    static void removeAnimation(View& view, const std::string& key);
    static void removeAllAnimations(View& view);
    static std::vector<std::string> animationKeys(const View& view);
    static bool isAnimating(const View& view);

    // Off: every later animation completes at once (a switch for tests and reduced motion).
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

    // Called by views when a geometry property changes, to note it for the running block.
    static void noteChange(View& view);
    // Drops every record without calling anything (a fresh application).
    static void reset();
};

}  // namespace kit
