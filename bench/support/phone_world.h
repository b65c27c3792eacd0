// The phone the screen benchmarks run on: a 320 x 568 screen, the first-run prompts answered and
// every server host on a closed loopback port, so no round waits on the outside.
#pragma once

#include "tests/support/loopback_hosts.h"
#include "tests/support/map_screen_world.h"

namespace bench_support {

inline testing_support::MapScreenSetup phoneSetup(bool withScreens = true) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, 568};
    setup.withScreens = withScreens;
    setup.settings = testing_support::withLoopbackHosts(
        {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showMainPagePrompt", "NO"}});
    return setup;
}

}  // namespace bench_support
