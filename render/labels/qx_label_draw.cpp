// Drawing one label in the frame's label pass: placement on screen, the fade, the text and icon
// textures, and the textured quads (point labels upright, street names character by character).
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/base/geo_util.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_label_placement.h"

// Bundles one label's draw call for the helpers: the projection frame, the pass's grid and vertex
// buffer, the scratch bitmap for new text, and maxLabelLeft, the texture budget shared by all
// labels of the pass.
struct qxLabel::DrawArgs {
    qxLabelPlacement::Frame frame;
    float rotation = 0;
    qxGrid* grid = nullptr;
    float* vertexBuffer = nullptr;
    bool needDrawNewLabel = false;
    uint8_t* imgBuf = nullptr;
    size_t bufLen = 0;
    int32_t* maxLabelLeft = nullptr;
    double now = 0;
};

namespace {

// Clamps n to at least 1 before GeoUtil::getPower2; quads below are sized with it but offset by
// the unrounded size.
int32_t ip(int32_t n) { return GeoUtil::getPower2(std::max(n, 1)); }

void drawQuad(float* vertexBuffer, float x, float y, float w, float h) {
    // The pass points the vertex array at this buffer; the four texture coordinates are fixed.
    qxLabel::setVertextBuffer(vertexBuffer, x, y, w, h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

// Corners in strip order (x,y), (x,y+h), (x+w,y), (x+w,y+h) at z 0, the order of kTexCoords in the
// pass, so texture corner (0,0) lands at (x,y); b must hold 12 floats.
void qxLabel::setVertextBuffer(float* b, float x, float y, float w, float h) {
    const float v[12] = {x, y, 0, x, y + h, 0, x + w, y, 0, x + w, y + h, 0};
    std::copy(v, v + 12, b);
}

// The text pool is set before any early return. A tile zoom unlike the centre's, a scale that is
// not positive (NaN fails too) or no vertex buffer hides the label; style 0 lays the name along
// its line, other styles take the point path.
void qxLabel::drawWithCenter(GeoXYInteger center, GeoXYZ XYZ, GeoXYFloat delta, float rotation,
                             float sinRot, float cosRot, float scale, qxGrid& grid,
                             qxTexturePool* textPool, float* vertexBuffer, bool needDrawNewLabel,
                             uint8_t* imgBuf, size_t bufLen, int32_t* maxLabelLeft, double now) {
    setTextPool(textPool);
    if (xyz_.z != XYZ.z || !(scale > 0) || !vertexBuffer) {
        state_ = kHidden;
        return;
    }
    initFontAndSize();
    DrawArgs a;
    a.frame = {center, delta, XYZ, scale, sinRot, cosRot};
    a.rotation = rotation;
    a.grid = &grid;
    a.vertexBuffer = vertexBuffer;
    a.needDrawNewLabel = needDrawNewLabel;
    a.imgBuf = imgBuf;
    a.bufLen = bufLen;
    a.maxLabelLeft = maxLabelLeft;
    a.now = now;
    if (style_ == 0) {
        drawMultiLabel(a);
    } else {
        drawSingleLabel(a);
    }
}

// Tile corner = centre + delta + TILE_SIZE per tile of offset - half a tile, y using centre minus
// label since tile rows run against screen y; no scale or rotation yet. With TILE_SIZE 256, centre
// (400,300), zero delta and the label one tile right, ox = 400 + 256 - 128 = 528.
GeoXYFloat qxLabel::tileSpacePoint(const DrawArgs& a, GeoXYFloat p) const {
    const int32_t t = TILE_SIZE;
    const auto& f = a.frame;
    const float ox = float(f.center.x) + f.delta.x + float(t * (xyz_.x - f.centerXYZ.x) - t / 2);
    const float oy = float(f.center.y) + f.delta.y + float(t * (f.centerXYZ.y - xyz_.y) - t / 2);
    return {ox + p.x, oy + p.y};
}

// screen is fully projected, scaled and rotated, for the grid tests, while drawing later uses the
// unrotated tile-space anchor.
void qxLabel::drawSingleLabel(const DrawArgs& a) {
    if (style_ < 1 || style_ > 4 || points_.empty()) {
        state_ = kHidden;
        return;
    }
    const auto& f = a.frame;
    const GeoXYFloat screen = qxLabelPlacement::screenPoint(f.center, f.delta, f.centerXYZ, xyz_,
                                                            points_[0], f.scale, f.sinRot, f.cosRot);
    if (style_ == 4) {
        drawOnlyIcon(a, screen);
        return;
    }
    const int32_t original = style_;
    const int32_t result = drawLabelWithIcon(a, screen, style_);
    // Only a side style that ended hidden retries the other side; style_ changes only when the
    // retry shows, so later frames start from the side that fits.
    if (result != kHidden || (original != 2 && original != 3)) return;
    // The text may go on the icon's other side instead.
    const int32_t other = original == 2 ? 3 : 2;
    if (drawLabelWithIcon(a, screen, other) != kHidden) {
        style_ = other;
    }
}

// Returns the resulting state. A blocked label fades out rather than vanishing, and a free
// rectangle joins the grid before its texture is made, so a label still waiting for text keeps its
// place against later labels.
int32_t qxLabel::drawLabelWithIcon(const DrawArgs& a, GeoXYFloat screen, int32_t style) {
    if (textFailed_) {
        state_ = kHidden;
        return state_;
    }
    if (style == 1) getImgIcon();
    const float s = g_scale;
    // Same w and h as drawAtPoint, so the grid rectangle matches the drawn text plus its 4*g_scale
    // padding.
    const int32_t w = int32_t(4 * s + size_.width), h = int32_t(size_.height);
    // The rectangle object is made once and reused, so the grid is handed the same object every
    // frame.
    if (rectArray.empty() || !rectArray[0]) rectArray.assign(1, qxRectInteger::makeRect());
    auto& rect = rectArray[0];
    *rect = qxLabelPlacement::pointLabelRect(style, screen.x, screen.y, w, h, iconSize_.x,
                                             iconSize_.y);
    rect->owner = this;
    if (a.grid->isRectOutBound(*rect)) {
        state_ = kHidden;
        return state_;
    }
    const GeoXYFloat anchor = tileSpacePoint(a, {float(points_[0].x), float(points_[0].y)});
    if (a.grid->isGridIntersect(*rect)) {
        if (qxLabelPlacement::fadeBlocked(*this, a.now)) {
            // Fading out: drawn only with a texture it already has, outside the grid.
            if (uint32_t tex = getTextTextureRef(labelName_)) {
                drawAtPoint(a, anchor, style, getIconTextureRef(), tex);
            }
        }
        return state_;
    }
    a.grid->addRect(rect);
    qxLabelPlacement::fadeFree(*this, a.now);
    // A name that did not decode leaves the icon alone: there is no text to wait for.
    uint32_t tex = labelName_.empty() ? 0 : getTextTextureRef(labelName_);
    // Each make attempt spends one budget unit; the lambda caches the texture under the name and
    // records a failure in textFailed_, which stops further tries.
    const bool drawn = qxLabelPlacement::textureStep(
        *this, a.now, tex != 0 || labelName_.empty(), a.needDrawNewLabel, a.maxLabelLeft, [&] {
            tex = labelToTextureRefWithName(labelName_, a.imgBuf, a.bufLen);
            putTextTextureRef(labelName_, tex);
            textFailed_ = tex == 0;
            return tex;
        });
    // Not drawn means waiting at opacity 0, with the rectangle already held in the grid.
    if (drawn) drawAtPoint(a, anchor, style, getIconTextureRef(), tex);
    return state_;
}

void qxLabel::drawOnlyIcon(const DrawArgs& a, GeoXYFloat screen) {
    if (rectArray.empty() || !rectArray[0]) rectArray.assign(1, qxRectInteger::makeRect());
    auto& rect = rectArray[0];
    *rect = qxLabelPlacement::pointLabelRect(4, screen.x, screen.y, 0, 0, iconSize_.x, iconSize_.y);
    rect->owner = this;
    // No fade: the icon shows at once where it is free. Off screen (or without an icon) it
    // leaves the lists, so an icon that never changes state is not kept for tiles long gone.
    if (a.grid->isRectOutBound(*rect) || !iconImage_) {
        state_ = kHidden;
        return;
    }
    // Blocked: the state stays as it was and the icon is just not drawn this frame.
    if (a.grid->isGridIntersect(*rect)) return;
    a.grid->addRect(rect);
    const uint32_t icon = getIconTextureRef();
    if (icon == 0) return;
    drawAtPoint(a, tileSpacePoint(a, {float(points_[0].x), float(points_[0].y)}), 4, icon, 0);
}

// Scaling by 1/scale and rotating by -rotation around the anchor keeps quads at pixel size and
// upright when the current matrix applies the frame's scale and rotation.
void qxLabel::drawAtPoint(const DrawArgs& a, GeoXYFloat anchor, int32_t style,
                          uint32_t iconTexture, uint32_t textTexture) {
    const float s = g_scale;
    const int32_t w = int32_t(4 * s + size_.width), h = int32_t(size_.height);
    const int32_t iw = iconSize_.x, ih = iconSize_.y;
    const float op = showFadeAnimation_ && style != 4 ? std::clamp(opacity_, 0.0f, 1.0f) : 1.0f;
    glPushMatrix();
    glTranslatef(anchor.x, anchor.y, 0);
    glScalef(1 / a.frame.scale, 1 / a.frame.scale, 1);
    glRotatef(-a.rotation, 0, 0, 1);
    // All four channels take op because the pass blends premultiplied colour under GL_MODULATE, so
    // colour and alpha fade together.
    glColor4f(op, op, op, op);
    if (style == 4) {
        if (iconTexture) {
            glBindTexture(GL_TEXTURE_2D, iconTexture);
            // Offset by half the real icon size, sized by ip of it; for iw 25 the offset is -12
            // after integer division.
            drawQuad(a.vertexBuffer, float(-iw / 2), float(-ih / 2), float(ip(iw)), float(ip(ih)));
        }
    } else {
        if (iconTexture && iw > 0 && ih > 0) {
            glBindTexture(GL_TEXTURE_2D, iconTexture);
            drawQuad(a.vertexBuffer, float(-iw / 2), float(-ih / 2 - 2), float(ip(iw)),
                     float(ip(ih)));
        }
        if (textTexture) {
            float x, y;
            // Ids above 100 pair with nine-patch backgrounds (index id - 101 in the icon source),
            // so the text sits inside the icon at textOffset_ from its raised corner, nudged left
            // 3 units when g_scale exceeds 1.5, else 1.
            if (iconId_ > 100) {
                const float k = s > 1.5f ? 3 : 1;
                x = float(-iw / 2) + textOffset_.x - k;
                y = float(-ih / 2 - 2) + textOffset_.y;
            } else if (style == 3) {
                // Text ends at the icon's left edge: iw 20 and w 60 give x = -10 - 60 = -70.
                x = float(-iw / 2 - w);
                y = float(-std::max(ip(ih), ip(h)) / 2);
            } else if (style == 2) {
                x = float(iw / 2);
                y = float(-ip(h) / 2);
            } else {
                // Text over a plain icon: centred on it.
                x = float(-w / 2);
                y = float(-h / 2);
            }
            glBindTexture(GL_TEXTURE_2D, textTexture);
            drawQuad(a.vertexBuffer, x, y, float(ip(w)), float(ip(h)));
        }
    }
    glPopMatrix();
}

// A placed line label only fades in; when blocked, layoutLineLabel hides it at once.
void qxLabel::drawMultiLabel(const DrawArgs& a) {
    if (pointNum_ < 2 || charCount_ < 1 || textFailed_) {
        state_ = kHidden;
        return;
    }
    if (!qxLabelPlacement::layoutLineLabel(*this, a.frame, *a.grid)) return;
    qxLabelPlacement::fadeFree(*this, a.now);

    const std::vector<std::string> chars = characters(labelName_);
    const size_t n = std::min(chars.size(), centerPointArray.size());
    if (texRefs.size() < n) texRefs.resize(n, 0);
    // A label spends at most one budget unit per pass, however many characters it makes.
    const bool mayMake = a.needDrawNewLabel && a.maxLabelLeft && *a.maxLabelLeft > 0;
    bool made = false, missing = false;
    // Stops at the first character without a texture; a failed make sets textFailed_, hiding the
    // label from the next pass on.
    for (size_t k = 0; k < n && !missing; ++k) {
        uint32_t tex = getTextTextureRef(chars[k]);
        if (tex == 0 && mayMake) {
            tex = labelToTextureRefWithName(chars[k], a.imgBuf, a.bufLen);
            if (tex != 0) {
                putTextTextureRef(chars[k], tex);
                made = true;
            } else {
                textFailed_ = true;
            }
        }
        texRefs[k] = tex;
        if (tex == 0) missing = true;
    }
    if (made && a.maxLabelLeft) --*a.maxLabelLeft;
    // Overrides any fade-in fadeFree started; the squares stay claimed in the grid while it waits.
    if (missing) {
        state_ = kWaiting;
        opacity_ = 0;
        return;
    }
    if (state_ == kWaiting) {
        fadingStartTime_ = a.now;
        state_ = kFadingIn;
        opacity_ = 0.1f;
    }
    const auto draws = qxLabelPlacement::characterDraws(*this);
    for (size_t k = 0; k < n && k < draws.size(); ++k) {
        const GeoXYFloat at = tileSpacePoint(a, centerPointArray[k]);
        // draws[k].character picks the text texture for slot k, reversed when the line reads right
        // to left on screen.
        drawSubLabel(a, at, draws[k].degrees, texRefs[draws[k].character]);
    }
}

// Rotated by +degrees, the character's direction in map orientation, rather than against the view
// rotation; scaling is skipped at scale 1.
void qxLabel::drawSubLabel(const DrawArgs& a, GeoXYFloat at, float degrees, uint32_t textTexture) {
    if (textTexture == 0) return;
    const float s = g_scale;
    const int32_t w = int32_t(size_.width + 4 * s), h = int32_t(size_.height);
    const float op = showFadeAnimation_ ? std::clamp(opacity_, 0.0f, 1.0f) : 1.0f;
    glPushMatrix();
    glTranslatef(at.x, at.y, 0);
    if (a.frame.scale != 1) glScalef(1 / a.frame.scale, 1 / a.frame.scale, 1);
    glRotatef(degrees, 0, 0, 1);
    glColor4f(op, op, op, op);
    glBindTexture(GL_TEXTURE_2D, textTexture);
    drawQuad(a.vertexBuffer, float(-w / 2), float(-h / 2), float(ip(w)), float(ip(h)));
    glPopMatrix();
}
