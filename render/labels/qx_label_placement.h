// The per-frame pieces of label placement: where a point label lands on screen, the rectangle
// it claims in the collision grid, and the fade of labels that win or lose their place.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/base/geo_xy.h"
#include "render/labels/qx_grid.h"

class qxLabel;

namespace qxLabelPlacement {

// Seconds a fade takes.
inline constexpr double kFadeSeconds = 0.2;
// New text textures one label pass may make.
inline constexpr int32_t kTextureBudget = 8;

// Screen point of tile pixel p of a label's tile, with the map centre at delta within tile
// centerXYZ, turned by the map's rotation and scaled about the screen centre.
GeoXYFloat screenPoint(GeoXYInteger center, GeoXYFloat delta, GeoXYZ centerXYZ, GeoXYZ labelXYZ,
                       GeoXYInteger p, float scale, float sinRot, float cosRot);

// Rectangle a point label of a style (1 to 4) claims around screen point (x, y): text w x h,
// icon iconW x iconH; the margins lie on the left and top only.
qxRectInteger pointLabelRect(int32_t style, float x, float y, int32_t w, int32_t h, int32_t iconW,
                             int32_t iconH);

// Fade update for a label whose rectangle collides: true when it is still drawn (fading out).
bool fadeBlocked(qxLabel& label, double now);
// Fade update for a label that took its place in the grid.
void fadeFree(qxLabel& label, double now);
// The text texture step after the fade: a missing texture is made when allowed and the budget
// lasts (make returns 0 on failure); without one the label waits in state 6 and is not drawn.
// True when the label is drawn this frame.
bool textureStep(qxLabel& label, double now, bool hasTexture, bool mayMakeNew, int32_t* budget,
                 const std::function<uint32_t()>& make);

// Where the map stands this frame, for laying labels out on screen.
struct Frame {
    GeoXYInteger center;  // half the display size
    GeoXYFloat delta;     // map centre within its tile
    GeoXYZ centerXYZ;     // tile at the map centre
    float scale = 1;      // zoom scale within the level
    float sinRot = 0, cosRot = 1;
};

// Lays a street name's characters along its points, skipping past obstacles and restarting
// after turns of more than 90 degrees; the layout start is kept for the next frame. On success
// every character's square enters the grid (owner: the label) and true is returned; otherwise
// the label is hidden (state 4).
bool layoutLineLabel(qxLabel& label, const Frame& frame, qxGrid& grid);

// How character slot k of a laid street name is drawn: the character whose texture it shows
// and its quad's rotation in degrees. A name running right to left shows its characters in
// reverse order, each turned a further half turn, so it reads left to right.
struct CharacterDraw {
    size_t character = 0;
    float degrees = 0;
};
std::vector<CharacterDraw> characterDraws(const qxLabel& label);

// True the first time a label is listed in a pass; keeps an icon-only label, which never leaves
// state 0, to one entry in the shown lists.
bool listOnce(qxLabel& label, uint64_t pass);

}  // namespace qxLabelPlacement
