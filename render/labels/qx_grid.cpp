/*
 * Buckets label rectangles into square cells of 2^gridBit pixels, so overlap and hit tests only
 * look at the cells a rectangle or point falls in. The constructor sizes the cell table once.
 * addRect lists one shared rectangle in every cell it spans, gridIntersect and getRectWthPoint
 * scan those lists, and clean empties the lists between passes while keeping the table.
 */
#include "render/labels/qx_grid.h"

#include <algorithm>
#include <cmath>

qxGrid::qxGrid(int32_t width_, int32_t height_, int32_t gridBit_)
    : width(std::max(width_, 0)), height(std::max(height_, 0)), gridBit(std::clamp(gridBit_, 0, 30)) {
    // Cell counts round up: a 1000-pixel width in 64-pixel cells (gridBit 6) gives w = 16, with
    // the last cell only partly on screen.
    const int64_t side = int64_t{1} << gridBit;
    w = static_cast<int32_t>((width + side - 1) / side);
    h = static_cast<int32_t>((height + side - 1) / side);
    length = w * h;
    grids_.resize(static_cast<size_t>(length));
}

void qxGrid::clean() {
    for (auto& c : grids_) c.clear();
}

qxGrid::Range qxGrid::cellRange(const qxRectInteger& r) const {
    Range range;
    // Edges off screen clamp to the border cells. A rectangle wholly left of, above, right of or
    // below the screen gives x1 < x0 or y1 < y0, an empty range.
    range.x0 = r.left >= 1 ? r.left >> gridBit : 0;
    range.x1 = std::min(r.right >> gridBit, w - 1);
    range.y0 = r.top >= 1 ? r.top >> gridBit : 0;
    range.y1 = std::min(r.bottom >> gridBit, h - 1);
    return range;
}

void qxGrid::addRect(const std::shared_ptr<qxRectInteger>& rect) {
    if (!rect) return;
    const Range r = cellRange(*rect);
    if (r.empty()) return;
    for (int32_t y = r.y0; y <= r.y1; ++y) {
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            grids_[static_cast<size_t>(y) * w + x].push_back(rect);
        }
    }
}

std::shared_ptr<qxRectInteger> qxGrid::gridIntersect(const qxRectInteger& p) const {
    const Range r = cellRange(p);
    if (r.empty()) return nullptr;
    for (int32_t y = r.y0; y <= r.y1; ++y) {
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (const auto& listed : grids_[static_cast<size_t>(y) * w + x]) {
                if (listed->right >= p.left && p.right >= listed->left &&
                    listed->bottom >= p.top && p.bottom >= listed->top) {
                    return listed;
                }
            }
        }
    }
    return nullptr;
}

std::shared_ptr<qxRectInteger> qxGrid::getRectWthPoint(GeoXYFloat p) const {
    // Off-screen points (and NaN) have no cell; checking first also keeps the casts defined.
    if (!isPointInGrid(p)) return nullptr;
    const int64_t index = (int64_t{static_cast<int32_t>(p.x)} >> gridBit) +
                          int64_t{w} * (int64_t{static_cast<int32_t>(p.y)} >> gridBit);
    if (index < 0 || index >= length) return nullptr;
    for (const auto& listed : grids_[static_cast<size_t>(index)]) {
        if (listed->isPointInRectF(p)) return listed;
    }
    return nullptr;
}
