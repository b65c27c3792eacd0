// Ways to open a screen of a layer above the caller. The app fills them when it builds the
// context, so the shared map view or one subsystem's screen opens another subsystem's screen
// without including it. An opener left empty opens nothing.
#pragma once

#include <functional>
#include <memory>

struct ScreenOpeners {
    // Opened from the shared map view and its pin views.

    // Opened from one subsystem's screens by another's.
};
