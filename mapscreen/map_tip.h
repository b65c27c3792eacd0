// The map tip controller: short hints shown over the map screen.
#pragma once

#include <string>

class MapTip {
public:
    // The hint now shown, empty when none.
    std::string tipText;
};
