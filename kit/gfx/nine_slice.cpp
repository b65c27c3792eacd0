#include "kit/gfx/nine_slice.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/gfx/image.h"

namespace kit {
namespace {

// Splits one axis into its three spans: source [start, length) in pixels, dest in points.
struct AxisSplit {
    float src[4];
    float dst[4];
};

AxisSplit splitAxis(float pixels, float capLow, float capHigh, float scale, float destStart,
                    float destLength) {
    capLow = std::clamp(capLow, 0.0f, pixels);
    capHigh = std::clamp(capHigh, 0.0f, pixels - capLow);
    float low = capLow / scale, high = capHigh / scale;
    if (low + high > destLength && low + high > 0) {
        float f = destLength / (low + high);
        low *= f;
        high *= f;
    }
    return {{0, capLow, pixels - capHigh, pixels},
            {destStart, destStart + low, destStart + destLength - high, destStart + destLength}};
}

// Moves the edges where two slices meet onto whole device pixels. Left inside a pixel, each
// slice would cover it in part and the two partial coverings together let the background show
// through: a light seam across a stretched button. Only for drawings that are not rotated.
void snapInnerEdges(cairo_t* cr, std::vector<NineSlicePiece>& pieces, const Rect& dest) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0) return;
    const Rect d = dest.standardized();
    auto snap = [](float v, float outerLow, float outerHigh, double factor, double origin) {
        if (v == outerLow || v == outerHigh) return v;  // the drawing's own edges stay smooth
        return float((std::round(v * factor + origin) - origin) / factor);
    };
    for (NineSlicePiece& p : pieces) {
        const float x0 = snap(p.dest.minX(), d.minX(), d.maxX(), m.xx, m.x0);
        const float x1 = snap(p.dest.maxX(), d.minX(), d.maxX(), m.xx, m.x0);
        const float y0 = snap(p.dest.minY(), d.minY(), d.maxY(), m.yy, m.y0);
        const float y1 = snap(p.dest.maxY(), d.minY(), d.maxY(), m.yy, m.y0);
        p.dest = Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
    }
    std::erase_if(pieces, [](const NineSlicePiece& p) { return !(p.dest.width() > 0 && p.dest.height() > 0); });
}

}  // namespace

std::vector<NineSlicePiece> nineSlicePieces(Size pixelSize, const EdgeInsets& pixelCaps,
                                            float scale, const Rect& dest) {
    std::vector<NineSlicePiece> pieces;
    if (!(scale > 0)) return pieces;
    Rect d = dest.standardized();
    AxisSplit x = splitAxis(pixelSize.width, pixelCaps.left, pixelCaps.right, scale, d.minX(), d.width());
    AxisSplit y = splitAxis(pixelSize.height, pixelCaps.top, pixelCaps.bottom, scale, d.minY(), d.height());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src(x.src[col], y.src[row], x.src[col + 1] - x.src[col], y.src[row + 1] - y.src[row]);
            Rect dst(x.dst[col], y.dst[row], x.dst[col + 1] - x.dst[col], y.dst[row + 1] - y.dst[row]);
            if (src.width() > 0 && src.height() > 0 && dst.width() > 0 && dst.height() > 0)
                pieces.push_back({src, dst});
        }
    }
    return pieces;
}

bool mapsPixelForPixel(cairo_t* cr) {
    double ax = 1, ay = 0, bx = 0, by = 1, ox = 0, oy = 0;
    cairo_user_to_device_distance(cr, &ax, &ay);
    cairo_user_to_device_distance(cr, &bx, &by);
    cairo_user_to_device(cr, &ox, &oy);
    constexpr double e = 1e-9;
    return std::fabs(ax - 1) < e && std::fabs(ay) < e && std::fabs(bx) < e && std::fabs(by - 1) < e &&
           std::fabs(ox - std::round(ox)) < e && std::fabs(oy - std::round(oy)) < e;
}

void drawImageInRect(cairo_t* cr, const Image& image, const Rect& dest, double alpha) {
    Size pixels{float(image.pixelWidth()), float(image.pixelHeight())};
    float s = image.scale();
    EdgeInsets caps;
    if (image.resizing() == ImageResizing::NineSlice) {
        const EdgeInsets& c = image.capInsets();
        caps = {c.top * s, c.left * s, c.bottom * s, c.right * s};
    }
    std::vector<NineSlicePiece> pieces = nineSlicePieces(pixels, caps, s, dest);
    snapInnerEdges(cr, pieces, dest);
    for (const NineSlicePiece& piece : pieces) {
        // A sub-surface with padded edges keeps bilinear sampling from bleeding neighbouring
        // slices into a stretched one.
        cairo_surface_t* sub = cairo_surface_create_for_rectangle(
            image.surface(), piece.source.minX(), piece.source.minY(), piece.source.width(),
            piece.source.height());
        cairo_save(cr);
        cairo_rectangle(cr, piece.dest.minX(), piece.dest.minY(), piece.dest.width(), piece.dest.height());
        cairo_clip(cr);
        cairo_translate(cr, piece.dest.minX(), piece.dest.minY());
        cairo_scale(cr, piece.dest.width() / piece.source.width(),
                    piece.dest.height() / piece.source.height());
        cairo_set_source_surface(cr, sub, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // A piece landing pixel for pixel on the device takes the copying path; sampling
        // would give the same pixels, many times slower.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 mapsPixelForPixel(cr) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_surface_destroy(sub);
    }
}

}  // namespace kit
