// Shapes and route lines: thinning per zoom band, the tile-filed draw list, the drawing square
// and the segments handed to the smooth-line drawer.
#include "render/overlays/geo_shape.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/base/geo_util.h"
#include "render/overlays/qx_smooth_line.h"

namespace {

// Points are stored as mercator pixels at this zoom; a view at zoom z scales them by 2^(z - 13),
// and a band at zoom g thins them with 2^(13 - g).
constexpr int32_t kReferenceZoom = 13;

}  // namespace

// Only the two ends are checked: "a b" is accepted, while "" and " a" throw before any member is
// used.
GeoShape::GeoShape(const std::string& name) : name_(name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') {
        throw GeoException("InvalidShapeName", "Shape name can't begin or end with space");
    }
}

GeoPolyline::GeoPolyline(const std::vector<GeoPosition>& positions, const std::string& name,
                         GeoXYInteger displaySize)
    : GeoShape(name) {
    setFillColor(0xFF0000FF);
    setOpacity(0.6f);
    // Fills positions_ and mercXYs_ and clears every per-band cache. The drawing square is set
    // after it and does not depend on the points.
    setPositions(positions);
    setMapBounds(displaySize);
}

void GeoPolyline::resetCaches() {
    for (auto& slot : generalizedPosIdxs_) slot.reset();
    for (auto& slot : pointIdxs_) slot.reset();
    idx_.clear();
    // -1 is never a band's index level (2, 6, 9, 11, 13 or 15), so the next getPointIdxs always
    // rebuilds idx_.
    idxLevel_ = -1;
}

void GeoPolyline::setPositions(const std::optional<std::vector<GeoPosition>>& positions) {
    // Equal points keep the caches. The size check also makes an empty list on an empty line
    // return here. None falls through and leaves the line empty with cleared caches.
    if (positions && *positions == positions_ && positions->size() == mercXYs_.size()) return;
    positions_.clear();
    mercXYs_.clear();
    // Indexes cached for the old points would reach past the new ones.
    resetCaches();
    if (!positions) return;
    positions_ = *positions;
    mercXYs_.reserve(positions_.size());
    for (const auto& p : positions_) mercXYs_.push_back(GeoUtil::posToMercPix(p, kReferenceZoom));
}

void GeoPolyline::setMapBounds(GeoXYInteger displaySize) {
    const double w = displaySize.x, h = displaySize.y;
    // Half the display diagonal. For 1080x1920 it is about 1101.45, so the square runs from
    // -561.45 to 1641.45 in x and from -141.45 to 2061.45 in y, and it holds the view rectangle
    // turned by any angle about its centre.
    const double d = std::sqrt(w * w + h * h) * 0.5;
    const int32_t cx = displaySize.x / 2, cy = displaySize.y / 2;
    minX_ = static_cast<float>(cx - d);
    maxX_ = static_cast<float>(cx + d);
    minY_ = static_cast<float>(cy - d);
    maxY_ = static_cast<float>(cy + d);
}

GeoPolyline::Band GeoPolyline::bandOf(int32_t z) {
    // Each band gives the zoom whose pixels set the thinning distance (g) and the tile zoom whose
    // grid files the points (q). Zooms above 13 keep every point and are filed on the zoom-15
    // grid.
    if (z <= 4) return {4, 2};
    if (z <= 7) return {7, 6};
    if (z <= 9) return {9, 9};
    if (z <= 11) return {11, 11};
    if (z <= 13) return {13, 13};
    return {-1, 15};
}

void GeoPolyline::generalizePoints(int32_t z) {
    const Band band = bandOf(z);
    const int32_t n = static_cast<int32_t>(mercXYs_.size());
    if (band.g >= 0 && !generalizedPosIdxs_[static_cast<size_t>(band.g)]) {
        // c turns a zoom-g pixel into zoom-13 pixels. The limit is the squared distance m·c, so at
        // g = 9 with g_scale 1 a point is kept only when it lies more than about 106.7 zoom-13
        // pixels from the last kept one.
        const double c = std::pow(2.0, kReferenceZoom - band.g);
        const double m = 6.6666665f * g_scale;
        const double limit = c * c * m * m;
        std::vector<int32_t> kept;
        int32_t last = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double dx = mercXYs_[static_cast<size_t>(i)].x - mercXYs_[static_cast<size_t>(last)].x;
            const double dy = mercXYs_[static_cast<size_t>(i)].y - mercXYs_[static_cast<size_t>(last)].y;
            // The first and last points are always kept; a single point is kept once because both
            // tests hit the same i. An empty line leaves an empty list.
            if (i == 0 || dx * dx + dy * dy > limit || i == n - 1) {
                kept.push_back(i);
                last = i;
            }
        }
        generalizedPosIdxs_[static_cast<size_t>(band.g)] = std::move(kept);
    }
    if (!pointIdxs_[static_cast<size_t>(band.q)]) {
        // k moves zoom-13 pixels to zoom q. With q = 15 (k = 4) and T = 512, the point (1000, 300)
        // falls in tile (7, 2). Entry numbers of the band's sequence are filed, not raw point
        // indexes.
        const double k = std::pow(2.0, band.q - kReferenceZoom);
        const double T = TILE_SIZE > 0 ? TILE_SIZE : 512;
        std::unordered_map<GeoXYZ, std::vector<int32_t>> files;
        const size_t length = sequenceLength(band);
        for (size_t j = 0; j < length; ++j) {
            const GeoXYDouble& p = mercXYs_[sequencePoint(band, j)];
            const GeoXYZ key{geoClampToInt32(std::floor(k * p.x / T)),
                             geoClampToInt32(std::floor(k * p.y / T)), band.q};
            files[key].push_back(static_cast<int32_t>(j));
        }
        pointIdxs_[static_cast<size_t>(band.q)] = std::move(files);
    }
}

size_t GeoPolyline::sequenceLength(Band band) const {
    // Without thinning the sequence is every point. Otherwise generalizePoints must already have
    // built this band's list, or the optional is read empty.
    if (band.g < 0) return mercXYs_.size();
    return generalizedPosIdxs_[static_cast<size_t>(band.g)]->size();
}

size_t GeoPolyline::sequencePoint(Band band, size_t entry) const {
    if (band.g < 0) return entry;
    return static_cast<size_t>((*generalizedPosIdxs_[static_cast<size_t>(band.g)])[entry]);
}

std::vector<int32_t> GeoPolyline::sequenceAtZ(int32_t z) {
    z = std::clamp(z, 0, kLevels - 1);
    generalizePoints(z);
    const Band band = bandOf(z);
    std::vector<int32_t> seq(sequenceLength(band));
    for (size_t j = 0; j < seq.size(); ++j) seq[j] = static_cast<int32_t>(sequencePoint(band, j));
    return seq;
}

const std::vector<int32_t>& GeoPolyline::getPointIdxs(int32_t z) {
    z = std::clamp(z, 0, kLevels - 1);
    generalizePoints(z);
    const Band band = bandOf(z);
    if (band.q != idxLevel_) {
        idxLevel_ = band.q;
        idx_.clear();
        // Every sequence entry is filed under exactly one tile, so the concatenation sorted holds
        // each entry from 0 to length - 1 once. The returned reference changes when a call for
        // another band or setPositions rebuilds idx_.
        for (const auto& [key, entries] : *pointIdxs_[static_cast<size_t>(band.q)]) {
            idx_.insert(idx_.end(), entries.begin(), entries.end());
        }
        std::sort(idx_.begin(), idx_.end());
    }
    return idx_;
}

bool GeoPolyline::needDrawline(float x1, float y1, float x2, float y2) const {
    // A segment is dropped only when both ends lie past the same side. A segment with its ends
    // past two different sides, such as one passing outside a corner, is kept.
    if (x1 > maxX_ && x2 > maxX_) return false;
    if (x1 < minX_ && x2 < minX_) return false;
    if (y1 > maxY_ && y2 > maxY_) return false;
    if (y1 < minY_ && y2 < minY_) return false;
    return true;
}

float GeoPolyline::lineWidth(int32_t strokeSize, float maxLineWidth) {
    const float w = static_cast<float>(strokeSize);
    // A stroke of 8 with a limit of 7 gives 7; with a limit of 0, as when the GL query wrote
    // nothing, it stays 8.
    return maxLineWidth > 0 && maxLineWidth < w ? maxLineWidth : w;
}

std::vector<std::array<float, 4>> GeoPolyline::segments(const GeoXYDouble& topLeft,
                                                        float zoomLevel, int32_t z) {
    std::vector<std::array<float, 4>> out;
    z = std::clamp(z, 0, kLevels - 1);
    const std::vector<int32_t>& L = getPointIdxs(z);
    if (L.empty()) return out;
    const Band band = bandOf(z);
    const int32_t seqLast = static_cast<int32_t>(sequenceLength(band)) - 1;
    // s scales zoom-13 pixels to the fractional zoom. The y value is the corner's y minus the
    // point's, so its sign runs opposite to the mercator row.
    const double s = std::pow(2.0, zoomLevel - kReferenceZoom);
    const auto viewPoint = [&](int32_t entry) {
        const GeoXYDouble& p = mercXYs_[sequencePoint(band, static_cast<size_t>(entry))];
        return std::array<float, 2>{static_cast<float>(s * p.x - topLeft.x),
                                    static_cast<float>(topLeft.y - s * p.y)};
    };
    const auto add = [&](const std::array<float, 2>& a, const std::array<float, 2>& b) {
        if (needDrawline(a[0], a[1], b[0], b[1])) out.push_back({a[0], a[1], b[0], b[1]});
    };
    const size_t last = L.size() - 1;
    const size_t step = static_cast<size_t>(getDrawStep(zoomLevel));
    std::array<float, 2> previous{0, 0};
    bool previousForward = false;
    // n steps through L by step but is clamped so it always lands on the last entry. With step 3
    // and eight contiguous entries it visits 0, 3, 6 and 7, giving the segments 0→3, 3→6 and 6→7.
    // A single entry breaks at once and gives no segment.
    for (size_t n = 0;; n = std::min(n + step, last)) {
        const std::array<float, 2> cur = viewPoint(L[n]);
        if (n == 0) {
            if (L[0] != 0) add(viewPoint(L[0] - 1), cur);
        } else if (previousForward) {
            add(viewPoint(L[n] - 1), cur);
        } else {
            add(previous, cur);
        }
        // Forward means that the next listed entry is not the next sequence entry, or that the
        // last listed entry is not the sequence's end. The point is then joined to its own
        // sequence neighbour, and the next drawn point is joined from its predecessor instead of
        // from this point.
        const bool forward = n < last ? L[n] + 1 != L[n + 1] : L[n] != seqLast;
        if (forward) add(cur, viewPoint(L[n] + 1));
        previous = cur;
        previousForward = forward;
        if (n == last) break;
    }
    return out;
}

void GeoPolyline::renderGL(const GeoXYDouble& topLeft, float zoomLevel, int32_t z) {
    GLfloat range[2] = {0, 0};
    // range stays {0, 0} if the query writes nothing, and lineWidth then keeps the stroke size.
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    drawSegments(segments(topLeft, zoomLevel, z), lineWidth(strokeSize_, range[1]), fillColor());
}

void GeoPolyline::drawSegments(const std::vector<std::array<float, 4>>& segs, float width,
                               uint32_t fillColor) {
    if (segs.empty()) return;
    qxSmoothLine::createBgTextureIfNesessary();
    const GLuint texture = qxSmoothLine::bgTexture();
    if (texture == 0) return;
    constexpr size_t kVertices = qxSmoothLine::kVertexCount;
    // 16-bit indices reach 65,535 vertices: a few thousand strips per call.
    constexpr size_t kStripsPerCall = 65536 / kVertices - 1;
    std::vector<GLfloat> vertices, coords;
    std::vector<GLushort> indices;
    vertices.reserve(std::min(segs.size(), kStripsPerCall) * kVertices * 3);
    coords.reserve(std::min(segs.size(), kStripsPerCall) * kVertices * 2);
    indices.reserve(std::min(segs.size(), kStripsPerCall) * qxSmoothLine::kIndices.size());

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Alpha is always 1 here, so neither the colour's top byte nor the shape's opacity reaches
    // this draw.
    glColor4f(((fillColor >> 16) & 0xFF) / 255.0f, ((fillColor >> 8) & 0xFF) / 255.0f,
              (fillColor & 0xFF) / 255.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const auto flush = [&] {
        if (indices.empty()) return;
        // The pointers are taken just before the draw, so reallocation of the vectors while strips
        // are appended does no harm.
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                       indices.data());
        vertices.clear();
        coords.clear();
        indices.clear();
    };
    for (const auto& seg : segs) {
        qxSmoothLine line;
        line.extrudeLineWithX1(seg[0], seg[1], seg[2], seg[3], width, fillColor);
        if (line.vetices.size() < kVertices) continue;  // no direction, nothing drawn
        const auto base = static_cast<GLushort>(vertices.size() / 3);
        const std::vector<GLfloat> strip = line.createVertices();
        vertices.insert(vertices.end(), strip.begin(), strip.end());
        coords.insert(coords.end(), qxSmoothLine::kTextureCoords.begin(),
                      qxSmoothLine::kTextureCoords.end());
        for (GLushort i : qxSmoothLine::kIndices) indices.push_back(static_cast<GLushort>(base + i));
        if (vertices.size() / 3 >= kStripsPerCall * kVertices) flush();
    }
    flush();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Blending and texturing are left disabled afterwards, whatever their state was before the
    // call.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void GeoPolyline::deleteTextures() { qxSmoothLine::deleteBgTexture(); }
