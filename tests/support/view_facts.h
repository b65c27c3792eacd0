// What a screen check needs to know of one view beyond its frame: where its text lies and whether
// it was cut, whether it takes touches, how its images are stretched against their corners.
#pragma once

#include <string>

#include "kit/gfx/image.h"
#include "kit/ui/base/view.h"

namespace testing_support {

// Space-separated facts of the view ("key=value" or a bare flag), all frames in window
// coordinates; empty when there is nothing to say. Texts are laid out with the application's
// text measurer, as they are drawn.
std::string viewFacts(const kit::View& view);

// How far each rounded corner of an image reaches along its edges, in points: a stretch keeps
// the corners whole when its caps are at least this wide. Only plates (pictures filled across
// their middle row and column) have corners; others give nullopt.
struct ImageCorners {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool plain = false;  // nothing drawn on the plate's inside (no glyph, no word)
};
std::optional<ImageCorners> imageCorners(const kit::Image& image);

}  // namespace testing_support
