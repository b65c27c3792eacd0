// One finger on the screen, as views and gesture recognisers see it.
#pragma once

#include <memory>
#include <vector>

#include "kit/base/geometry.h"

namespace kit {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;                  // stable for the life of one finger
    TouchPhase phase = TouchPhase::Began;
    Point windowLocation;        // in window coordinates
    Point previousWindowLocation;
    Point startWindowLocation;
    double timestamp = 0;        // seconds on the clock
    double startTimestamp = 0;
    int tapCount = 1;
    View* view = nullptr;        // the view hit when the finger went down

    // The location in a view's coordinates (window coordinates for nullptr).
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
};

using TouchSet = std::vector<Touch>;

}  // namespace kit
