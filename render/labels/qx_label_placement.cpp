/*
 * Computes where labels go and how they fade, changing only the label passed in and the grid.
 * Drawing code runs fadeBlocked or fadeFree after its collision test, then textureStep, which
 * spends the per-pass texture budget. layoutLineLabel walks a street name's polyline slot by slot
 * and claims a screen square per character, and characterDraws turns the stored direction codes
 * into angles and reading order.
 */
#include "render/labels/qx_label_placement.h"

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/labels/qx_label.h"

namespace qxLabelPlacement {

// Offsets as tileSpacePoint does, then scales and rotates about the screen centre: with scale 2
// and no rotation, a point 10 right of centre lands 20 right.
GeoXYFloat screenPoint(GeoXYInteger center, GeoXYFloat delta, GeoXYZ centerXYZ, GeoXYZ labelXYZ,
                       GeoXYInteger p, float scale, float sinRot, float cosRot) {
    const int32_t t = TILE_SIZE;
    const float ox = float(center.x) + delta.x + float(t * (labelXYZ.x - centerXYZ.x) - t / 2);
    const float oy = float(center.y) + delta.y + float(t * (centerXYZ.y - labelXYZ.y) - t / 2);
    const float dx = scale * (ox + float(p.x) - float(center.x));
    const float dy = scale * (oy + float(p.y) - float(center.y));
    return {float(center.x) + dx * cosRot - dy * sinRot, float(center.y) + dx * sinRot + dy * cosRot};
}

// Margins sit on the left and top only: style 1 with x 100 and iconW 20 gives left 100 - 10 - 16 =
// 74 and right 74 + 20 + 16 = 110, the icon's right edge. Styles 2 and 3 centre the taller of text
// and icon, style 3 shifted left by the text width.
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

// True while a blocked label should still be drawn fading out; a label not yet visible, new or
// waiting, hides at once.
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
            label.setFadingStartTime(now);
            [[fallthrough]];
        default:
            label.setState(qxLabel::kFadingOut);
            label.setOpacity(float(1 - (now - label.fadingStartTime()) / kFadeSeconds));
            break;
    }
    if (label.opacity() <= 0) {
        label.setOpacity(0);
        label.setState(qxLabel::kHidden);
        return false;
    }
    return true;
}

// A free label's opacity equals elapsed fade periods until it passes 1 and the label shows; shown
// and waiting labels are untouched.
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
            // Reverses a fade-out from its current opacity: 0.6 stored and elapsed 0.42 give 1.2 +
            // 0.42 - 1 = 0.62.
            const float o = std::max(0.0f, float(2 * label.opacity() + elapsed - 1));
            label.setOpacity(o);
            label.setFadingStartTime(now - double(o) * kFadeSeconds);
            label.setState(qxLabel::kFadingIn);
            break;
        }
        default:
            break;
    }
    if (label.opacity() > 1) {
        label.setOpacity(1);
        label.setState(qxLabel::kShown);
    }
}

// Every make attempt costs one unit, success or not; without permission, budget or a texture the
// label waits at opacity 0 and false is returned.
bool textureStep(qxLabel& label, double now, bool hasTexture, bool mayMakeNew, int32_t* budget,
                 const std::function<uint32_t()>& make) {
    if (!hasTexture) {
        if (!mayMakeNew || !budget || *budget <= 0) {
            label.setState(qxLabel::kWaiting);
            label.setOpacity(0);
            return false;
        }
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

bool listOnce(qxLabel& label, uint64_t pass) {
    if (label.listedPass == pass) return false;
    label.listedPass = pass;
    return true;
}

}  // namespace qxLabelPlacement

namespace qxLabelPlacement {

namespace {

GeoXYFloat toScreen(const Frame& f, GeoXYZ xyz, GeoXYFloat p) {
    const int32_t t = TILE_SIZE;
    const float ox = float(f.center.x) + f.delta.x + float(t * (xyz.x - f.centerXYZ.x) - t / 2);
    const float oy = float(f.center.y) + f.delta.y + float(t * (f.centerXYZ.y - xyz.y) - t / 2);
    const float dx = f.scale * (ox + p.x - float(f.center.x));
    const float dy = f.scale * (oy + p.y - float(f.center.y));
    return {float(f.center.x) + dx * f.cosRot - dy * f.sinRot,
            float(f.center.y) + dx * f.sinRot + dy * f.cosRot};
}

}  // namespace

// startPoint and startIndex persist across frames so a shown name stays put; each step is c tile
// units, one cell width on screen. Every square of half-width hw must be free, and for a new label
// inside the grid; squares join the grid only when all n fit and one is in bounds.
bool layoutLineLabel(qxLabel& label, const Frame& frame, qxGrid& grid) {
    const auto& pts = label.points();
    const int32_t count = int32_t(pts.size());
    const size_t n = label.centerPointArray.size();
    const float hw = label.halfWidth();
    const float c = frame.scale > 0 ? label.size().width / frame.scale : 0;
    const bool fresh = label.state() == qxLabel::kNew;
    auto hide = [&] {
        label.setState(qxLabel::kHidden);
        return false;
    };
    if (count < 2 || n < 1 || c <= 0 || label.rectArray.size() < n || label.rotationArray.size() < n)
        return hide();
    auto pt = [&](int32_t i) { return GeoXYFloat{float(pts[size_t(i)].x), float(pts[size_t(i)].y)}; };
    if (label.state() == qxLabel::kNew || label.state() == qxLabel::kHidden) {
        label.startPoint = pt(0);
        label.startIndex = 1;
    }
    if (label.startIndex >= count) return hide();

    GeoXYFloat pos = label.startPoint;
    int32_t i = label.startIndex;
    size_t k = 0;
    bool allOut = true;
    GeoXYFloat prev{0, 0};
    std::vector<qxRectInteger> squares(n);
    auto squareAt = [&](GeoXYFloat centre) {
        GeoXYFloat s = toScreen(frame, label.xyz(), centre);
        return qxRectInteger(int32_t(s.x - hw), int32_t(s.x + hw), int32_t(s.y - hw), int32_t(s.y + hw));
    };
    while (k < n && i < count) {
        const GeoXYFloat target = pt(i);
        const float vx = float(int32_t(target.x - pos.x)), vy = float(int32_t(target.y - pos.y));
        const float len = std::sqrt(vx * vx + vy * vy);
        // A segment shorter than one character is skipped, and before anything is laid the start
        // moves past it.
        if (len < c) {
            if (k == 0) {
                pos = label.startPoint = target;
                label.startIndex = i + 1;
            }
            ++i;
            continue;
        }
        const GeoXYFloat u{vx / len, vy / len};
        // A turn sharper than 90 degrees drops the laid characters and restarts at this vertex.
        if (k >= 1 && u.x * prev.x + u.y * prev.y < 0) {
            pos = label.startPoint = target;
            k = 0;
            label.startIndex = i;
            continue;
        }
        prev = u;
        const GeoXYFloat step{c * u.x, c * u.y};
        // u.x, plus 3 when the segment runs up (vy negative): u = (0.6, -0.8) gives 3.6, which
        // characterDraws turns into -53.13 degrees.
        const float code = u.x + (vy < 0 ? 3.0f : 0.0f);
        float remaining = len;
        bool movedOn = false;
        while (remaining >= c && k < n) {
            const GeoXYFloat centre{pos.x + step.x / 2, pos.y + step.y / 2};
            remaining -= c;
            qxRectInteger sq = squareAt(centre);
            std::shared_ptr<qxRectInteger> obstacle = grid.gridIntersect(sq);
            // Labels already shown may slide partly off the grid; a new one must lie inside it.
            if ((!fresh || grid.isRectInGrid(sq)) && !obstacle) {
                label.centerPointArray[k] = centre;
                label.rotationArray[k] = code;
                if (!grid.isRectOutBound(sq)) allOut = false;
                squares[k] = sq;
                ++k;
                pos = {pos.x + step.x, pos.y + step.y};
                continue;
            }
            // Restart past the obstacle (or, for a new label, back inside the screen).
            pos = {pos.x + step.x, pos.y + step.y};
            auto blocked = [&](GeoXYFloat p) {
                GeoXYFloat s = toScreen(frame, label.xyz(), p);
                return (obstacle && obstacle->isPointInRectF(s)) || (fresh && !grid.isPointInGrid(s));
            };
            while (blocked(pos) && remaining > c) {
                pos = {pos.x + step.x, pos.y + step.y};
                remaining -= c;
            }
            // Segment used up: continue from the next vertex; either way the laid slots are
            // dropped.
            if (remaining < c) {
                pos = target;
                ++i;
                movedOn = true;
            }
            label.startPoint = pos;
            label.startIndex = i;
            k = 0;
            allOut = true;
            if (movedOn) break;
        }
        // pos stays at the last step, so the next segment runs straight from there to the
        // following vertex, cutting the corner.
        if (!movedOn && k < n) {
            ++i;
            if (k == 0) label.startIndex = i;
        }
    }
    if (k < n || allOut) return hide();
    for (size_t j = 0; j < n; ++j) {
        auto& r = label.rectArray[j];
        if (!r) r = qxRectInteger::makeRect();
        *r = squares[j];
        r->owner = &label;
        grid.addRect(r);
    }
    return true;
}

}  // namespace qxLabelPlacement

namespace qxLabelPlacement {

// d is the screen x distance from the first square to the last; when negative every angle turns
// 180 degrees and characters are assigned in reverse, so the name reads left to right. acos gives
// 0 to 180 degrees, negated for codes above 1.
std::vector<CharacterDraw> characterDraws(const qxLabel& label) {
    const size_t n = std::min(label.rotationArray.size(), label.rectArray.size());
    std::vector<CharacterDraw> out(n);
    if (n == 0) return out;
    auto midX = [&](size_t i) {
        const auto& r = label.rectArray[i];
        return r ? (float(r->left) + float(r->right)) / 2 : 0.0f;
    };
    // A single character has no direction to compare and is drawn as laid.
    const int32_t d = n > 1 ? int32_t(midX(n - 1) - midX(0)) : 0;
    for (size_t k = 0; k < n; ++k) {
        const float code = label.rotationArray[k];
        const float c = code <= 1 ? code : code - 3;
        double angle = std::acos(std::clamp(double(c), -1.0, 1.0));
        if (code > 1) angle = -angle;
        if (d < 0) angle += M_PI;
        out[k] = {d < 0 ? n - 1 - k : k, float(angle * 180 / M_PI)};
    }
    return out;
}

}  // namespace qxLabelPlacement
