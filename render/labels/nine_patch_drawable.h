// Stretchable label backgrounds: a picture whose one-pixel black frame marks the rows and columns
// that may grow (left and top edges) and where the content sits (right and bottom edges).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/geometry.h"

namespace kit {
class Image;
}

// Read once; afterwards only ox, oy and the envelope change, with each size computation, so a
// caller reads them right after its own call and one drawable serves one thread at a time.
class qxNinePatchDrawable {
public:
    // Edges of the content area inside the inner picture, for getPadding.
    struct Padding {
        int16_t top = 0, left = 0, bottom = 0, right = 0;
    };

    // Null for a picture without an inner part or whose stretch and content spans do not
    // overlap on both axes.
    static std::unique_ptr<qxNinePatchDrawable> ninePatchDrawable(const kit::Image& image);
    explicit qxNinePatchDrawable(const kit::Image& image) { initWith9image(image); }

    // A new picture of the envelope size whose content area fits the size; null when the
    // source had no inner picture.
    std::shared_ptr<kit::Image> getImage(kit::Size contentSize);
    // The envelope for a content size; also remembers it and the content origin.
    kit::Size calcPaddingSize(kit::Size contentSize);
    kit::Point getPaddingStartPoint() const { return {float(ox), float(oy)}; }
    kit::Size getEnvelope() const { return envelope; }
    // False without an inner picture.
    bool getPadding(Padding* padding) const;

    const std::shared_ptr<kit::Image>& image() const { return imgMatrix; }
    // Inner coordinates (the frame removed), end indices inclusive as scanned.
    int32_t innerWidth() const { return width; }
    int32_t innerHeight() const { return height; }
    int32_t stretchXStart() const { return xStart; }
    int32_t stretchXEnd() const { return xEnd; }
    int32_t stretchYStart() const { return yStart; }
    int32_t stretchYEnd() const { return yEnd; }
    int32_t contentLeft() const { return left; }
    int32_t contentRight() const { return right; }
    int32_t contentTop() const { return top; }
    int32_t contentBottom() const { return bottom; }
    int32_t overlapX() const { return strX; }
    int32_t overlapY() const { return strY; }

private:
    void initWith9image(const kit::Image& image);
    void searchBlackRuler();
    bool isMarker(int32_t x, int32_t y) const;
    // First run of markers along a frame line: the index of its first and last pixel.
    template <class At>
    void scanRun(int32_t count, At at, int32_t& start, int32_t& end) const;

    std::shared_ptr<kit::Image> imgMatrix;
    std::vector<uint32_t> imgPixel;  // the source while it is read
    int32_t width = 0, height = 0;
    int32_t xStart = 0, xEnd = 0, yStart = 0, yEnd = 0;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t strX = 0, strY = 0;
    int32_t ox = 0, oy = 0;
    kit::Size envelope;
};
