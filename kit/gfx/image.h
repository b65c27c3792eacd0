// Immutable bitmaps with a scale, cap insets for stretching, decoding and encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// How an image fills a rectangle larger or smaller than itself.
enum class ImageResizing {
    Scale,      // the whole image is scaled
    NineSlice,  // corners kept, edges and middle stretched between the cap insets
};

class Image {
public:
    // Takes over one reference to an ARGB32 or RGB24 image surface; null or a failed surface
    // gives null.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, float scale = 1);
    // Decodes PNG or JPEG bytes (told apart by their signature); anything else, damaged or
    // oversized pictures give null.
    static std::shared_ptr<Image> fromBytes(const std::vector<uint8_t>& bytes, float scale = 1);
    static std::shared_ptr<Image> fromFile(const std::string& path, float scale = 1);
    // Looks for "name@2x.ext" beside "name.ext" first when the screen scale is above 1 (that
    // file is scale 2), then the plain file at scale 1; a path already naming "@2x" is scale 2.
    static std::shared_ptr<Image> fromFileForScale(const std::string& path, float screenScale);
    // Blank transparent (or opaque black) image of a size in points.
    static std::shared_ptr<Image> blank(Size size, float scale = 1, bool opaque = false);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const;  // in points: pixels divided by scale
    float scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    bool opaque() const { return opaque_; }

    // Skin key or file name the image came from, kept for dumps and tests.
    const std::string& name() const { return name_; }
    std::shared_ptr<Image> named(std::string name) const;

    ImageResizing resizing() const { return resizing_; }
    const EdgeInsets& capInsets() const { return capInsets_; }  // in points
    int leftCapWidth() const { return leftCap_; }
    int topCapHeight() const { return topCap_; }
    // Left and top caps with the one point after each stretched; a cap of 0 stretches that
    // whole axis.
    std::shared_ptr<Image> stretchable(int leftCapWidth, int topCapHeight) const;
    // Nine-slice with the given insets (points); the middle is stretched, not tiled.
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets) const;

    // The part inside a rectangle in pixels (clipped to the image); null when nothing is left.
    std::shared_ptr<Image> crop(const Rect& pixelRect) const;
    // Redrawn whole into a bitmap of a size in points at a scale.
    std::shared_ptr<Image> scaledTo(Size size, float scale = 1) const;

    // Premultiplied ARGB32 words, row after row, top row first.
    std::vector<uint32_t> pixels() const;
    uint32_t pixel(int x, int y) const;  // 0 outside the image
    // Bytes R, G, B, A (premultiplied) per pixel, top row first: what a GL_RGBA texture takes.
    std::vector<uint8_t> rgbaBytes() const;
    // The straight (not premultiplied) colour of a pixel.
    Color colorAt(int x, int y) const;

    bool writePng(const std::string& path) const;
    std::vector<uint8_t> pngData() const;
    // Baseline JPEG at a quality from 0 to 1; transparent parts come out over black.
    std::vector<uint8_t> jpegData(float quality) const;

    // The bitmap, shared by every image made from it; never drawn into.
    cairo_surface_t* surface() const { return surface_; }

private:
    Image(cairo_surface_t* surface, float scale);
    std::shared_ptr<Image> copyWith() const;

    cairo_surface_t* surface_ = nullptr;
    float scale_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool opaque_ = false;
    std::string name_;
    ImageResizing resizing_ = ImageResizing::Scale;
    EdgeInsets capInsets_;
    int leftCap_ = 0, topCap_ = 0;
};

// Largest picture side and area a decoder accepts, so hostile headers cannot ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = 40'000'000;

}  // namespace kit
