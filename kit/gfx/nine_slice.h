// Cap-inset drawing: corners kept, edges and middle stretched to fill a rectangle.
#pragma once

#include <vector>

#include "kit/base/geometry.h"

typedef struct _cairo cairo_t;

namespace kit {

class Image;

// One slice: a rectangle of source pixels and where it lands, in the drawing's points.
struct NineSlicePiece {
    Rect source;
    Rect dest;
};

// Slices for a bitmap of pixelSize whose caps (in pixels) must stay unscaled in dest. Caps
// wider than the picture are clipped to it; caps wider than dest shrink in proportion. A zero
// cap pair on an axis stretches that whole axis. Empty slices are left out.
std::vector<NineSlicePiece> nineSlicePieces(Size pixelSize, const EdgeInsets& pixelCaps,
                                            float scale, const Rect& dest);

// Draws the image into the rectangle (user space of cr) the way its resizing says: scaled whole,
// or nine-sliced around its cap insets. alpha multiplies the image's own.
void drawImageInRect(cairo_t* cr, const Image& image, const Rect& dest, double alpha);

// Whether the user space of cr lands on device pixels one for one, at whole-pixel offsets.
bool mapsPixelForPixel(cairo_t* cr);

}  // namespace kit
