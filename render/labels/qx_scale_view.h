// The scale bar: a distance text over a bar whose length is that distance at the map centre's
// latitude, drawn in the frame with one cached text texture per zoom level.
#pragma once

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <string>

#include "kit/gfx/font.h"
#include "render/base/geo_xy.h"

class qxRectInteger;

class qxScaleView {
public:
    static constexpr int kLevels = 20;

    qxScaleView();
    // Deletes the text textures (a context of the share group must be current).
    ~qxScaleView();
    qxScaleView(const qxScaleView&) = delete;
    qxScaleView& operator=(const qxScaleView&) = delete;

    // Draws at topLeftXY in screen pixels; the frame's screen matrix must be current.
    void renderGLWithZoomLevel(float zoomLevel, float lat, int32_t zoomInt);
    // A text texture; fills (width, height) of its power-of-two size. 0 on failure.
    GLuint labelToTextureRefWithName(const std::string& text, int32_t& width, int32_t& height);

    GeoXYDouble topLeftXY() const { return topLeftXY_; }
    void setTopLeftXY(GeoXYDouble p) { topLeftXY_ = p; }

    // The text of an integer zoom level; empty outside 5..19.
    static std::string labelForZoom(int32_t zoom);
    // Bar length in pixels at a fractional zoom; 0 where the level has no distance.
    static double barLength(float zoomLevel, float lat, int32_t zoomInt);
    // Text textures made so far (each level's is made once).
    int texturesMade() const { return texturesMade_; }
    // The screen pixels the text and bar covered when last drawn, a little wider (nothing before
    // the first drawing, or where nothing was shown): map labels keep out of them.
    bool drawnArea(qxRectInteger& area) const;

    int32_t labelHeight = 0;
    int32_t scaleHeight = 0;

private:
    std::array<GLuint, kLevels> texRefs_{};
    std::array<std::array<int32_t, 2>, kLevels> rectArray_{};
    kit::Font font_;
    GeoXYDouble topLeftXY_{0, 0};
    int texturesMade_ = 0;
    bool drawn_ = false;
    float drawnRight_ = 0, drawnTop_ = 0, drawnBottom_ = 0;
};
