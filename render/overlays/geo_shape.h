// Named vector figures drawn over the tiles and under the pins: the shape base and the route
// line, which thins its points per zoom band and draws its segments as smooth strips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/base/geo_position.h"
#include "render/base/geo_xy.h"

class GeoShape : public GeoEventSource {
public:
    // Throws GeoException "InvalidShapeName" for an empty name or one that begins or ends with
    // a blank.
    explicit GeoShape(const std::string& name);
    ~GeoShape() override = default;
    GeoShape(const GeoShape&) = delete;
    GeoShape& operator=(const GeoShape&) = delete;

    const std::string& name() const { return name_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // 0x..RRGGBB; the top byte is not drawn.
    uint32_t fillColor() const { return fillColor_; }
    void setFillColor(uint32_t c) { fillColor_ = c; }
    float opacity() const { return opacity_; }
    void setOpacity(float o) { opacity_ = o; }

private:
    const std::string name_;
    bool visible_ = true;
    uint32_t fillColor_ = 0;
    float opacity_ = 0;
};

// A route or measuring line. Main thread only; its per-band caches are built lazily.
class GeoPolyline : public GeoShape {
public:
    static constexpr int kLevels = 21;

    // Blue (0xFF0000FF), stroke 8 device pixels, opacity 0.6; the drawing square follows the
    // display size in device pixels.
    GeoPolyline(const std::vector<GeoPosition>& positions, const std::string& name,
                GeoXYInteger displaySize);
    static std::shared_ptr<GeoPolyline> initWithPositions(const std::vector<GeoPosition>& positions,
                                                          const std::string& name,
                                                          GeoXYInteger displaySize) {
        return std::make_shared<GeoPolyline>(positions, name, displaySize);
    }

    // New points (none empties the line); the per-band caches start again.
    void setPositions(const std::optional<std::vector<GeoPosition>>& positions);
    const std::vector<GeoPosition>& positions() const { return positions_; }
    const std::vector<GeoXYDouble>& mercXYs() const { return mercXYs_; }
    int32_t strokeSize() const { return strokeSize_; }
    void setStrokeSize(int32_t s) { strokeSize_ = s; }

    // A square around the view's centre that holds the view at any rotation.
    void setMapBounds(GeoXYInteger displaySize);
    float minX() const { return minX_; }
    float minY() const { return minY_; }
    float maxX() const { return maxX_; }
    float maxY() const { return maxY_; }

    // Draws the line with the view's top-left corner (mercator pixels at the current zoom), the
    // fractional zoom level and the integer zoom. GL context current, inside the frame.
    void renderGL(const GeoXYDouble& topLeft, float zoomLevel, int32_t z);
    // Each segment extruded and textured as the smooth-line drawer does, gathered into few draw
    // calls: the same picture as one call per segment, without thousands of calls for a long
    // route. GL context current.
    static void drawSegments(const std::vector<std::array<float, 4>>& segments, float width,
                             uint32_t fillColor);
    // Deletes the smooth-line texture shared by all lines.
    static void deleteTextures();

    // --- Pieces of drawing, open for tests and the benchmark ---
    // The point indexes kept at zoom z (every index from zoom 14 on).
    std::vector<int32_t> sequenceAtZ(int32_t z);
    // The sorted entry numbers of the sequence at zoom z.
    const std::vector<int32_t>& getPointIdxs(int32_t z);
    // Every third point at zoom 10 and below.
    static int32_t getDrawStep(float zoomLevel) { return zoomLevel <= 10 ? 3 : 1; }
    // False when both ends lie beyond one side of the drawing square.
    bool needDrawline(float x1, float y1, float x2, float y2) const;
    // The stroke, narrowed to the graphics system's largest line width when that is known
    // (above 0) and smaller.
    static float lineWidth(int32_t strokeSize, float maxLineWidth);
    // The segments drawing would hand to the smooth-line drawer, as x1, y1, x2, y2.
    std::vector<std::array<float, 4>> segments(const GeoXYDouble& topLeft, float zoomLevel,
                                               int32_t z);

private:
    struct Band {
        int32_t g;  // generalisation level, -1 for none
        int32_t q;  // index level
    };
    static Band bandOf(int32_t z);
    // Thins for z and files the band's sequence by tile (each once per band).
    void generalizePoints(int32_t z);
    // The band's sequence (after generalizePoints): its length and the point of an entry.
    size_t sequenceLength(Band band) const;
    size_t sequencePoint(Band band, size_t entry) const;
    void resetCaches();

    int32_t strokeSize_ = 8;
    std::vector<GeoPosition> positions_;
    std::vector<GeoXYDouble> mercXYs_;
    std::array<std::optional<std::vector<int32_t>>, kLevels> generalizedPosIdxs_;
    std::array<std::optional<std::unordered_map<GeoXYZ, std::vector<int32_t>>>, kLevels> pointIdxs_;
    std::vector<int32_t> idx_;
    int32_t idxLevel_ = -1;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};
