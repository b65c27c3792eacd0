// The screen-space hash that keeps placed labels from overlapping: the screen cut into square
// cells, each listing the label rectangles that touch it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/base/geo_xy.h"

class qxLabel;

// Screen pixels, y downwards, all edges inclusive.
class qxRectInteger {
public:
    qxRectInteger() = default;
    qxRectInteger(int32_t left, int32_t right, int32_t top, int32_t bottom)
        : left(left), right(right), top(top), bottom(bottom) {}
    static std::shared_ptr<qxRectInteger> makeRect() { return std::make_shared<qxRectInteger>(); }

    bool isPointInRectF(GeoXYFloat p) const {
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }

    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    qxLabel* owner = nullptr;  // the label that placed it; not owned
};

class qxGrid {
public:
    // Cells of 2^gridBit pixels over a width x height screen.
    qxGrid(int32_t width, int32_t height, int32_t gridBit);
    static std::unique_ptr<qxGrid> qxGridWithW(int32_t width, int32_t height, int32_t gridBit) {
        return std::make_unique<qxGrid>(width, height, gridBit);
    }

    void clean();
    void addRect(const std::shared_ptr<qxRectInteger>& rect);
    // The first listed rectangle that overlaps (touching edges overlap), or null.
    std::shared_ptr<qxRectInteger> gridIntersect(const qxRectInteger& rect) const;
    bool isGridIntersect(const qxRectInteger& rect) const { return gridIntersect(rect) != nullptr; }
    bool isRectInGrid(const qxRectInteger& r) const {
        return r.left >= 0 && r.right < width && r.top >= 0 && r.bottom < height;
    }
    // Wholly off screen.
    bool isRectOutBound(const qxRectInteger& r) const {
        return r.right < 0 || r.left >= width || r.bottom < 0 || r.top >= height;
    }
    bool isPointInGrid(GeoXYFloat p) const { return isPointInGridX(p.x, p.y); }
    bool isPointInGridX(float x, float y) const {
        return 0 <= x && x < width && 0 <= y && y < height;
    }
    // The first rectangle listed in the point's cell that contains it, or null.
    std::shared_ptr<qxRectInteger> getRectWthPoint(GeoXYFloat p) const;

    int32_t width, height;
    int32_t w, h;
    int32_t length;
    int32_t gridBit;

    const std::vector<std::shared_ptr<qxRectInteger>>& cell(int32_t x, int32_t y) const {
        return grids_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }

private:
    struct Range {
        int32_t x0, x1, y0, y1;
        bool empty() const { return x1 < x0 || y1 < y0; }
    };
    Range cellRange(const qxRectInteger& r) const;

    std::vector<std::vector<std::shared_ptr<qxRectInteger>>> grids_;
};
