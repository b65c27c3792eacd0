// A virtual X display (Xvfb) of the test process's own, for tests of pages the web engine draws.
#pragma once

#include <string>

namespace testing_support {

// Starts Xvfb once for this process (it ends with the process), points DISPLAY at it and turns
// the web engine on for web views made afterwards (without its GPU renderer, which would take
// the map's EGL display down). False, with the reason in `error`, when no
// display could be started.
bool useVirtualDisplay(std::string* error = nullptr);

}  // namespace testing_support
