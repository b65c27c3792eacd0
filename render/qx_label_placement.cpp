/*
 * Helpers for the per-frame label pass. screenPoint projects a label's tile-relative point to
 * screen space, and pointLabelRect builds a point label's padded rectangle. The remaining three
 * move a label through its fade state machine: fadeBlocked fades toward hidden, fadeFree toward
 * shown, and textureStep holds a label back until it has a texture. All fades store opacity and a
 * fading start time on the label and measure progress in multiples of kFadeSeconds; listOnce marks
 * the pass number so a label is taken once per pass.
 */
#include "render/qx_label_placement.h"

#include "render/geo_config.h"
#include "render/qx_label.h"

namespace qxLabelPlacement {

// Offsets the label's tile from the centre tile (tile y is subtracted the other way round from x),
// adds the pixel p, scales about the screen centre and rotates. Example with t = TILE_SIZE, the
// label one tile right of centre, delta 0, p = (10, 0), scale 1 and no rotation: ox = cx + t/2, so
// x = cx + t/2 + 10.
GeoXYFloat screenPoint(GeoXYInteger center, GeoXYFloat delta, GeoXYZ centerXYZ, GeoXYZ labelXYZ,
                       GeoXYInteger p, float scale, float sinRot, float cosRot) {
    const int32_t t = TILE_SIZE;
    const float ox = float(center.x) + delta.x + float(t * (labelXYZ.x - centerXYZ.x) - t / 2);
    const float oy = float(center.y) + delta.y + float(t * (centerXYZ.y - labelXYZ.y) - t / 2);
    const float dx = scale * (ox + float(p.x) - float(center.x));
    const float dy = scale * (oy + float(p.y) - float(center.y));
    return {float(center.x) + dx * cosRot - dy * sinRot, float(center.y) + dx * sinRot + dy * cosRot};
}

// Style 1 pads the icon by 16; styles 2 and 3 add the width w and use the taller of h and iconH,
// with w lying right of the icon for 2 and left for 3; any other style pads by 4. Example style 1,
// x = 100, iconW = 20: left = 100 - 10 - 16 = 74, right = 110.
qxRectInteger pointLabelRect(int32_t style, float x, float y, int32_t w, int32_t h, int32_t iconW,
                             int32_t iconH) {
    qxRectInteger r;
    switch (style) {
        case 1:
            r.left = int32_t(x - float(iconW / 2) - 16);
            r.right = r.left + iconW + 16;
            r.top = int32_t(y - float(iconH / 2) - 16);
            r.bottom = r.top + iconH + 16;
            break;
        case 2:
        case 3: {
            const int32_t m = std::max(h, iconH);
            r.top = int32_t(y - float(m / 2) - 16);
            r.bottom = r.top + m + 16;
            r.left = style == 2 ? int32_t(x - float(iconW / 2) - 16)
                                : int32_t(x - float(iconW / 2) - float(w) - 16);
            r.right = r.left + w + iconW + 16;
            break;
        }
        default:
            r.left = int32_t(x - float(iconW / 2) - 4);
            r.right = r.left + iconW + 4;
            r.top = int32_t(y - float(iconH / 2) - 4);
            r.bottom = r.top + iconH + 4;
            break;
    }
    return r;
}

// Returns whether the label is still visible after this step toward hidden. New and waiting labels
// are hidden at once; fading labels follow opacity = 1 - elapsed.
bool fadeBlocked(qxLabel& label, double now) {
    const double elapsed = (now - label.fadingStartTime()) / kFadeSeconds;
    switch (label.state()) {
        case qxLabel::kNew:
        case qxLabel::kWaiting:
            label.setState(qxLabel::kHidden);
            return false;
        case qxLabel::kFadingIn: {
            // Fade out from where the fade-in stands; the start moves so later frames continue
            // from this opacity instead of jumping.
            const float o = std::min(1.0f, float(2 * label.opacity() - elapsed));
            label.setOpacity(o);
            label.setFadingStartTime(now - double(1 - o) * kFadeSeconds);
            label.setState(qxLabel::kFadingOut);
            break;
        }
        case qxLabel::kShown:
            // Starting the fade now makes the default branch compute opacity 1 for this frame.
            label.setFadingStartTime(now);
            [[fallthrough]];
        default:
            label.setState(qxLabel::kFadingOut);
            label.setOpacity(float(1 - (now - label.fadingStartTime()) / kFadeSeconds));
            break;
    }
    // Once opacity reaches 0 the fade ends and false reports the label as hidden.
    if (label.opacity() <= 0) {
        label.setOpacity(0);
        label.setState(qxLabel::kHidden);
        return false;
    }
    return true;
}

// Steps a label toward fully shown: new and hidden labels begin a fade-in at 0.1, a fading-in
// label takes opacity = elapsed, and a fading-out one reverses. Any other state is left as it is.
void fadeFree(qxLabel& label, double now) {
    const double elapsed = (now - label.fadingStartTime()) / kFadeSeconds;
    switch (label.state()) {
        case qxLabel::kNew:
        case qxLabel::kHidden:
            label.setFadingStartTime(now);
            label.setState(qxLabel::kFadingIn);
            label.setOpacity(0.1f);
            break;
        case qxLabel::kFadingIn:
            label.setOpacity(float(elapsed));
            break;
        case qxLabel::kFadingOut: {
            // Reverses from the current opacity; the start moves back o fade lengths so elapsed
            // equals o now. Example: opacity 0.4 at elapsed 0.6 gives o = 0.8 + 0.6 - 1 = 0.4.
            const float o = std::max(0.0f, float(2 * label.opacity() + elapsed - 1));
            label.setOpacity(o);
            label.setFadingStartTime(now - double(o) * kFadeSeconds);
            label.setState(qxLabel::kFadingIn);
            break;
        }
        default:
            break;
    }
    // Opacity passes 1 once a full fade length has elapsed; then the label becomes shown and stays
    // at 1.
    if (label.opacity() > 1) {
        label.setOpacity(1);
        label.setState(qxLabel::kShown);
    }
}

// A label may fade in only with a texture. Without one, a texture is made only when allowed and
// the budget is positive; every attempt costs one unit even if make returns 0, which leaves the
// label waiting at opacity 0. A waiting label with a texture starts fading in at 0.1.
bool textureStep(qxLabel& label, double now, bool hasTexture, bool mayMakeNew, int32_t* budget,
                 const std::function<uint32_t()>& make) {
    if (!hasTexture) {
        if (!mayMakeNew || !budget || *budget <= 0) {
            label.setState(qxLabel::kWaiting);
            label.setOpacity(0);
            return false;
        }
        // A missing make counts as a failed attempt.
        const uint32_t tex = make ? make() : 0;
        --*budget;
        if (tex == 0) {
            label.setState(qxLabel::kWaiting);
            label.setOpacity(0);
            return false;
        }
    }
    if (label.state() == qxLabel::kWaiting) {
        label.setFadingStartTime(now);
        label.setState(qxLabel::kFadingIn);
        label.setOpacity(0.1f);
    }
    return true;
}

// True only the first time per pass number, so a label reached twice in one pass is listed once.
bool listOnce(qxLabel& label, uint64_t pass) {
    if (label.listedPass == pass) return false;
    label.listedPass = pass;
    return true;
}

}  // namespace qxLabelPlacement
