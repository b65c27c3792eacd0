#include "render/labels/nine_patch_drawable.h"

#include <algorithm>

#include <cairo.h>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"

namespace {
// Exactly opaque black in premultiplied ARGB words; a half-transparent black is not a marker.
constexpr uint32_t kMarker = 0xFF000000u;
}  // namespace

std::unique_ptr<qxNinePatchDrawable> qxNinePatchDrawable::ninePatchDrawable(const kit::Image& image) {
    auto drawable = std::make_unique<qxNinePatchDrawable>(image);
    if (!drawable->imgMatrix) return nullptr;
    return drawable;
}

bool qxNinePatchDrawable::isMarker(int32_t x, int32_t y) const {
    return imgPixel[size_t(y) * size_t(width) + size_t(x)] == kMarker;
}

template <class At>
void qxNinePatchDrawable::scanRun(int32_t count, At at, int32_t& start, int32_t& end) const {
    start = end = 0;
    bool inRun = false;
    for (int32_t i = 0; i < count; ++i) {
        if (at(i)) {
            if (!inRun) start = i;
            inRun = true;
            end = i;
        } else if (inRun) {
            break;
        }
    }
}

void qxNinePatchDrawable::searchBlackRuler() {
    scanRun(height, [&](int32_t i) { return isMarker(0, i); }, yStart, yEnd);
    if (yStart == yEnd && yStart < height - 1) yEnd = yStart + 1;
    scanRun(width, [&](int32_t i) { return isMarker(i, 0); }, xStart, xEnd);
    if (xStart == xEnd && xStart < width - 1) xEnd = xStart + 1;
    scanRun(height, [&](int32_t i) { return isMarker(width - 1, i); }, top, bottom);
    scanRun(width, [&](int32_t i) { return isMarker(i, height - 1); }, left, right);
    strX = std::min(xEnd, right) - std::max(xStart, left);
    strY = std::min(yEnd, bottom) - std::max(yStart, top);
}

void qxNinePatchDrawable::initWith9image(const kit::Image& image) {
    // Frame markers are single pixels, so the picture is read in pixels whatever its scale.
    width = image.pixelWidth();
    height = image.pixelHeight();
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return;
    }
    imgPixel = image.pixels();
    if (imgPixel.size() != size_t(width) * size_t(height)) {
        imgPixel.clear();
        width = height = 0;
        return;
    }
    searchBlackRuler();

    width -= 2;
    height -= 2;
    yStart -= 1, yEnd -= 1, xStart -= 1, xEnd -= 1;
    left -= 1, right -= 1, top -= 1, bottom -= 1;

    // Sizes divide by the overlaps: a picture whose stretch and content spans miss each other on
    // an axis (or that has no markers there) cannot be sized, so it gets no inner picture.
    if (width > 0 && height > 0 && strX > 0 && strY > 0) {
        auto unscaled = kit::Image::fromSurface(cairo_surface_reference(image.surface()), 1);
        auto inner = unscaled ? unscaled->crop(kit::Rect(1, 1, float(width), float(height))) : nullptr;
        if (inner) {
            kit::EdgeInsets caps{float(yStart), float(xStart), float(height - yEnd),
                                 float(width - xEnd)};
            imgMatrix = inner->resizable(caps);
        }
    }
    imgPixel.clear();
    imgPixel.shrink_to_fit();
}

kit::Size qxNinePatchDrawable::calcPaddingSize(kit::Size contentSize) {
    const float cw = contentSize.width, ch = contentSize.height;
    // Without an overlap of stretch and content span an axis cannot grow to fit: it keeps its
    // natural size instead of dividing by zero.
    const float fx = strX > 0 ? (cw - float(right - left - strX)) / float(strX) : 1.0f;
    const float fy = strY > 0 ? (ch - float(bottom - top - strY)) / float(strY) : 1.0f;
    ox = xStart < left ? int32_t(float(xStart) + fx * float(left - xStart)) : left;
    oy = yStart < top ? int32_t(float(yStart) + fy * float(top - yStart)) : top;
    float ew = strX > 0 ? cw + float(xEnd - strX - xStart) * (fx - 1) + float(width - (right - left))
                        : float(width);
    float eh = strY > 0 ? ch + (fy - 1) * float(yEnd - strY - yStart) + float(height - (bottom - top))
                        : float(height);
    envelope = kit::Size{std::max(0.0f, ew), std::max(0.0f, eh)};
    return envelope;
}

std::shared_ptr<kit::Image> qxNinePatchDrawable::getImage(kit::Size contentSize) {
    kit::Size size = calcPaddingSize(contentSize);
    if (!imgMatrix) return nullptr;
    kit::ImageContext ctx(size, 1, false);
    if (!ctx.valid()) return nullptr;
    ctx.context().drawImage(*imgMatrix, kit::Rect(0, 0, size.width, size.height));
    return ctx.image();
}

bool qxNinePatchDrawable::getPadding(Padding* padding) const {
    if (!imgMatrix || !padding) return false;
    padding->top = int16_t(top);
    padding->left = int16_t(left);
    padding->bottom = int16_t(bottom);
    padding->right = int16_t(right);
    return true;
}
