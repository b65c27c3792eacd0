/*
 * Draws the scale bar at a top-left screen point. For each integer zoom level, the distance text
 * is rendered once into a padded, haloed texture, which is cached by level along with its size.
 * Each frame draws that quad, then the bar's three strokes under it: a wide white pass, then a
 * narrow black one. The drawing leaves texturing and the texture coordinate array enabled. The
 * extent of the last drawing is kept so that drawnArea can report it to label placement.
 */
#include "render/labels/qx_scale_view.h"

#include "render/labels/qx_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/base/qx_geometry.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"
#include "render/base/geo_util.h"

namespace {

// Levels 5 to 8 name the engine's distances (200, 100, 50, 25 km) so that text and bar agree.
const char* const kLabels[qxScaleView::kLevels] = {
    "", "", "", "", "", "200千米", "100千米", "50千米", "25千米", "10千米",
    "5千米", "2千米", "1千米", "500米", "200米", "100米", "50米", "25米", "10米", "5米"};

}  // namespace

qxScaleView::qxScaleView()
    : font_(kit::Font::named("Heiti SC", static_cast<float>(static_cast<int>(12 * g_scale)))) {
    auto& m = kit::PangoTextMeasurer::shared();
    // The label band is the line height plus 3 scaled points, and renderGLWithZoomLevel subtracts
    // those 3 points again to find the text's height.
    labelHeight = static_cast<int32_t>(m.lineHeight(font_) + 3 * g_scale);
    scaleHeight = static_cast<int32_t>(4 * g_scale);
}

qxScaleView::~qxScaleView() {
    for (GLuint& t : texRefs_) {
        if (t != 0) glDeleteTextures(1, &t);
        t = 0;
    }
}

std::string qxScaleView::labelForZoom(int32_t zoom) {
    // Levels 0 to 4 hold empty strings, and renderGLWithZoomLevel treats empty text as nothing to
    // draw.
    if (zoom < 0 || zoom >= kLevels) return {};
    return kLabels[zoom];
}

double qxScaleView::barLength(float zoomLevel, float lat, int32_t zoomInt) {
    const int px = qx_get_scale_in_pixels(lat, zoomInt);
    if (px <= 0) return 0;
    // A fractional zoom stretches the integer level's bar by 2 to the power of the fraction: 100
    // pixels at level 12 with zoomLevel 12.5 gives about 141.4.
    return px * std::pow(2.0, static_cast<double>(zoomLevel) - zoomInt);
}

GLuint qxScaleView::labelToTextureRefWithName(const std::string& text, int32_t& width,
                                              int32_t& height) {
    auto& m = kit::PangoTextMeasurer::shared();
    // The 4 pixels of padding hold the halo, which is drawn at x offsets 0 to 4 and y offsets of 2
    // either way.
    const float tw = m.width(text, font_) + 4, th = m.lineHeight(font_) + 4;
    width = GeoUtil::getPower2(static_cast<int32_t>(std::ceil(tw)));
    height = GeoUtil::getPower2(static_cast<int32_t>(std::ceil(th)));
    kit::ImageContext ic(kit::Size{static_cast<float>(width), static_cast<float>(height)});
    // width and height are already set when this returns 0, and the caller keeps 0 in its cache,
    // so the texture is tried again on the next frame.
    if (!ic.valid()) return 0;
    const float y0 = (static_cast<float>(height) - m.lineHeight(font_)) / 2;
    const kit::Size box{static_cast<float>(width), static_cast<float>(height)};
    // A white halo around black text keeps it legible on any map colour.
    for (const kit::Point at : {kit::Point{0, y0}, kit::Point{4, y0}, kit::Point{2, y0 - 2},
                                kit::Point{2, y0 + 2}}) {
        ic.context().drawText(text, kit::Rect(at, box), font_, kit::Color::whiteColor());
    }
    ic.context().drawText(text, kit::Rect(kit::Point{2, y0}, box), font_, kit::Color::black());
    auto image = ic.takeImage();
    GLuint tex = GeoImageUtil::newLinearTexture();
    // On a missing image or a failed upload, the fresh texture name is deleted so it does not
    // leak.
    if (!image || !GeoImageUtil::image2Texture(image.get(), tex, 0, {width, height},
                                               {width, height})) {
        glDeleteTextures(1, &tex);
        return 0;
    }
    return tex;
}

void qxScaleView::renderGLWithZoomLevel(float zoomLevel, float lat, int32_t zoomInt) {
    if (zoomInt < 0 || zoomInt >= kLevels) return;
    const std::string text = labelForZoom(zoomInt);
    const double L = barLength(zoomLevel, lat, zoomInt);
    // Cleared before the empty checks, so drawnArea reports nothing at levels that show no
    // distance.
    drawn_ = false;
    if (text.empty() || L <= 0) return;  // no distance at this level: nothing to show
    const size_t i = static_cast<size_t>(zoomInt);
    // Each level's texture is made at most once; only successes count towards texturesMade.
    if (texRefs_[i] == 0) {
        texRefs_[i] = labelToTextureRefWithName(text, rectArray_[i][0], rectArray_[i][1]);
        if (texRefs_[i] != 0) ++texturesMade_;
    }
    const float x0 = static_cast<float>(topLeftXY_.x), y0 = static_cast<float>(topLeftXY_.y);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (texRefs_[i] != 0) {
        const float r = static_cast<float>(rectArray_[i][0]);
        const float b = static_cast<float>(rectArray_[i][1]);
        // The text sits centred in a texture padded to a power of two: the quad moves up by
        // that padding, so the text stands in the label's height above the bar, never on it.
        const float text = static_cast<float>(labelHeight) - 3 * g_scale;
        // If the texture is 32 high and the text 17, the quad rises (32 - 17) / 2 = 7.5 pixels.
        // The max keeps it from dropping when the texture is no taller than the text.
        const float top = y0 - std::max(0.0f, (b - text) / 2);
        const GLfloat v[8] = {x0, top, x0, top + b, x0 + r, top, x0 + r, top + b};
        static const GLbyte kCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // GL_ONE on the source assumes colour already multiplied by alpha in the texture.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1, 1, 1, 1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, texRefs_[i]);
        glVertexPointer(2, GL_FLOAT, 0, v);
        glTexCoordPointer(2, GL_BYTE, 0, kCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The texture environment goes back to replace mode for whatever draws next.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const float y1 = y0 + static_cast<float>(labelHeight);
    const float y2 = y1 + static_cast<float>(scaleHeight);
    const float x1 = x0 + static_cast<float>(L);
    // The text's own width is measured, not the padded texture width, so the reported area follows
    // the visible text.
    const float textWidth = kit::PangoTextMeasurer::shared().width(text, font_) + 4;
    drawn_ = true;
    // The right edge is whichever reaches further, the text or the bar.
    drawnRight_ = std::max(x0 + textWidth, x1);
    drawnTop_ = y0;
    drawnBottom_ = y2;
    const GLfloat strips[3][4] = {{x0, y1, x0, y2}, {x0, y2, x1, y2}, {x1, y1, x1, y2}};
    // The white 4-pixel pass first, then the black 1.5-pixel pass on top, outlining the bar so it
    // shows on any background.
    for (int pass = 0; pass < 2; ++pass) {
        const float c = pass == 0 ? 1.0f : 0.0f;
        glColor4f(c, c, c, 1);
        glLineWidth(pass == 0 ? 4.0f : 1.5f);
        for (const auto& s : strips) {
            glVertexPointer(2, GL_FLOAT, 0, s);
            glDrawArrays(GL_LINE_STRIP, 0, 2);
        }
    }
    // The colour, line width and texturing state are put back after the strokes.
    glColor4f(1, 1, 1, 1);
    glLineWidth(1);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

bool qxScaleView::drawnArea(qxRectInteger& area) const {
    if (!drawn_) return false;
    const float margin = 2 * g_scale;
    const float x0 = static_cast<float>(topLeftXY_.x);
    // The 2-point margin is rounded outward on every side, so the rectangle never cuts into the
    // drawn pixels.
    area = qxRectInteger(static_cast<int32_t>(std::floor(x0 - margin)),
                         static_cast<int32_t>(std::ceil(drawnRight_ + margin)),
                         static_cast<int32_t>(std::floor(drawnTop_ - margin)),
                         static_cast<int32_t>(std::ceil(drawnBottom_ + margin)));
    return true;
}
