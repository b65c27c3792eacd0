// The map view's shapes and pins passes of the frame: route lines, then the pins of the drawn
// tiles with their icon textures.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "render/geo_config.h"
#include "render/geo_image_util.h"
#include "render/geo_map_view.h"
#include "render/geo_overlay.h"
#include "render/geo_shape.h"

namespace {

// Texture corners in the same order as the quad's vertices (left-top, left-bottom, right-top,
// right-bottom), so the triangle strip maps the whole texture onto the quad.
constexpr GLbyte kIconTexCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};

}  // namespace

// Only visible polylines that have positions are drawn. Other shape kinds are skipped here. Each
// line gets the frame's top-left, the fractional zoom and the tile zoom.
void GeoMapView::drawAllShapesAtX(double topLeftX, double topLeftY) {
    const int32_t z = centerXYZ.z;
    for (const auto& shape : shapes) {
        if (!shape || !shape->visible()) continue;
        if (auto* line = dynamic_cast<GeoPolyline*>(shape.get())) {
            if (!line->positions().empty()) line->renderGL({topLeftX, topLeftY}, zoomLevel, z);
        }
    }
}

std::vector<std::shared_ptr<GeoPin>> GeoMapView::getSortedPins(
    std::vector<std::shared_ptr<GeoPin>> pins) {
    // A stable sort keeps the gathered order among pins with equal drawOrder, so ties draw in the
    // order the overlay pass collected them, and later ones land on top.
    std::stable_sort(pins.begin(), pins.end(),
                     [](const std::shared_ptr<GeoPin>& a, const std::shared_ptr<GeoPin>& b) {
                         return a->drawOrder() < b->drawOrder();
                     });
    return pins;
}

bool GeoMapView::drawAllOverlaysAtX(double topLeftX, double topLeftY) {
    bool pinAnimating = false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Pin scale relative to zoom 13: zoomLevel 15 gives 4 and 12 gives 0.5.
    const double k = std::pow(2.0, zoomLevel - 13);
    for (const auto& overlay : overlays) {
        if (!overlay) continue;
        const auto clusters = overlay->getVisiblePinsAtZ(centerXYZ.z, drawingTiles);
        std::vector<std::shared_ptr<GeoPin>> pins;
        // Clusters are gathered last to first, so among equal drawOrder the first cluster's pins
        // are drawn last.
        for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) {
            for (const auto& pin : *it) {
                if (pin->drawable()) pins.push_back(pin);
            }
        }
        for (const auto& pin : getSortedPins(std::move(pins))) {
            // The push and pop keep each pin's transform from leaking into the next pin.
            glPushMatrix();
            if (pin->drawPinWithScale(k, topLeftX, topLeftY, mapMode)) {
                // Any pin still animating keeps the frames coming, not only the last one drawn.
                pinAnimating = pinAnimating || pin->animating();
            } else {
                // When the pin did not place itself, its computed placement sets the matrix
                // instead.
                pin->placement(k, topLeftX, topLeftY, mapMode).apply();
            }
            drawOverlayItemOpenGL(*pin, 0, 0);
            glPopMatrix();
        }
    }
    glDisable(GL_BLEND);
    return pinAnimating;
}

// Textures are made once per icon and kept in iconPool. When creation or filling fails, the
// texture is deleted and nothing is drawn, so a later frame tries again.
void GeoMapView::drawOverlayItemOpenGL(const GeoPin& pin, float x, float y) {
    const auto& icon = pin.icon();
    if (!icon || !iconPool) return;
    const GeoXYInteger pow2{GeoUtil::getPower2(icon->size.x), GeoUtil::getPower2(icon->size.y)};
    GLuint tex = iconPool->objectForKey(*icon).value_or(0);
    if (tex == 0) {
        tex = GeoImageUtil::newLinearTexture();
        if (tex == 0) return;
        bool filled = false;
        try {
            filled = GeoImageUtil::image2Texture(icon->image.get(), tex, 0, icon->size, pow2);
        } catch (const std::exception&) {
            glDeleteTextures(1, &tex);
            GeoLogger::warn(geoFormat("MapView drawOverlayItemOpenGL texture exception:%u", tex));
            return;
        }
        if (!filled) {
            glDeleteTextures(1, &tex);
            GeoLogger::warn(geoFormat("MapView drawOverlayItemOpenGL texture failed:%u", tex));
            return;
        }
        iconPool->setObject(tex, *icon);
    }
    // The quad is anchored by the icon's offset and spans the power-of-two size, matching the full
    // texture.
    const float left = x - static_cast<float>(icon->offset.x);
    const float top = y - static_cast<float>(icon->offset.y);
    const float right = left + static_cast<float>(pow2.x);
    const float bottom = top + static_cast<float>(pow2.y);
    const GLfloat v[8] = {left, top, left, bottom, right, top, right, bottom};
    glBindTexture(GL_TEXTURE_2D, tex);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_BYTE, 0, kIconTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
