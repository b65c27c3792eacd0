// Small view helpers shared by the screens.
#pragma once

#include <cstdint>

#include "kit/base/geometry.h"

class ViewHelper {
public:
    ViewHelper() = delete;
    // 0xRRGGBB as an opaque colour.
    static kit::Color getUIColorOfRGBColor(uint32_t rgb) {
        return kit::Color{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                          (rgb & 0xFF) / 255.0f, 1.0f};
    }
};
