#include "kit/gfx/image.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/gfx/nine_slice.h"

namespace kit {
namespace {

// Pictures are read whole; anything larger than this is not a picture we show.
constexpr std::uintmax_t kMaxImageFileBytes = 64u << 20;

bool sizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct ByteReader {
    const std::vector<uint8_t>* bytes;
    size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (length > reader->bytes->size() - reader->offset) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<uint8_t>*>(closure)->insert(
        static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes) {
    // The header's size is checked before cairo allocates anything for it.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return nullptr;
    if (!sizeAllowed(bigEndian32(bytes.data() + 16), bigEndian32(bytes.data() + 20))) return nullptr;
    ByteReader reader{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

constexpr TJPF kNativeBgrx =
    std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

cairo_surface_t* decodeJpeg(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return nullptr;
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    cairo_surface_t* result = nullptr;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(tj, data, size, &w, &h, &subsampling, &colorspace) == 0 &&
        sizeAllowed(w, h)) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(s);
            // Any error or warning (a truncated or damaged stream) makes the picture unusable.
            if (tjDecompress2(tj, data, size, cairo_image_surface_get_data(s), w,
                              cairo_image_surface_get_stride(s), h, kNativeBgrx,
                              TJFLAG_STOPONWARNING) == 0) {
                cairo_surface_mark_dirty(s);
                result = s;
            }
        }
        if (!result) cairo_surface_destroy(s);
    }
    tjDestroy(tj);
    return result;
}

cairo_surface_t* newSurface(int w, int h, bool opaque) {
    cairo_surface_t* s =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

Image::Image(cairo_surface_t* surface, float scale) : surface_(surface), scale_(scale) {
    pixelWidth_ = cairo_image_surface_get_width(surface);
    pixelHeight_ = cairo_image_surface_get_height(surface);
    opaque_ = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
}

Image::~Image() { cairo_surface_destroy(surface_); }

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* surface, float scale) {
    if (!surface) return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || !(scale > 0)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Other formats are redrawn so that pixel access has one layout to deal with.
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        cairo_surface_t* converted = newSurface(w, h, false);
        if (converted) {
            cairo_t* cr = cairo_create(converted);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_surface_destroy(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<Image>(new Image(surface, scale));
}

std::shared_ptr<Image> Image::fromBytes(const std::vector<uint8_t>& bytes, float scale) {
    if (bytes.size() < 4) return nullptr;
    cairo_surface_t* s = bytes[0] == 0x89 ? decodePng(bytes) : decodeJpeg(bytes);
    return s ? fromSurface(s, scale) : nullptr;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, float scale) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxImageFileBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto image = fromBytes(bytes, scale);
    if (image) image->name_ = fileName(path);
    return image;
}

std::shared_ptr<Image> Image::fromFileForScale(const std::string& path, float screenScale) {
    std::filesystem::path p(path);
    std::string stem = p.stem().string();
    if (stem.size() > 3 && stem.ends_with("@2x")) return fromFile(path, 2);
    if (screenScale > 1) {
        std::filesystem::path doubled = p.parent_path() / (stem + "@2x" + p.extension().string());
        if (auto image = fromFile(doubled.string(), 2)) {
            image->name_ = p.filename().string();
            return image;
        }
    }
    return fromFile(path, 1);
}

std::shared_ptr<Image> Image::blank(Size size, float scale, bool opaque) {
    if (!(scale > 0)) return nullptr;
    double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    if (!(w >= 1 && h >= 1) || !sizeAllowed(int64_t(w), int64_t(h))) return nullptr;
    cairo_surface_t* s = newSurface(int(w), int(h), opaque);
    return s ? std::shared_ptr<Image>(new Image(s, scale)) : nullptr;
}

Size Image::size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }

std::shared_ptr<Image> Image::copyWith() const {
    auto image = std::shared_ptr<Image>(new Image(cairo_surface_reference(surface_), scale_));
    image->name_ = name_;
    image->resizing_ = resizing_;
    image->capInsets_ = capInsets_;
    image->leftCap_ = leftCap_;
    image->topCap_ = topCap_;
    return image;
}

std::shared_ptr<Image> Image::named(std::string name) const {
    auto image = copyWith();
    image->name_ = std::move(name);
    return image;
}

std::shared_ptr<Image> Image::stretchable(int leftCapWidth, int topCapHeight) const {
    auto image = copyWith();
    Size s = size();
    float left = std::max(0, leftCapWidth), top = std::max(0, topCapHeight);
    image->leftCap_ = std::max(0, leftCapWidth);
    image->topCap_ = std::max(0, topCapHeight);
    image->capInsets_ = {top, left, top > 0 ? std::max(0.0f, s.height - top - 1) : 0,
                         left > 0 ? std::max(0.0f, s.width - left - 1) : 0};
    image->resizing_ = ImageResizing::NineSlice;
    return image;
}

std::shared_ptr<Image> Image::resizable(const EdgeInsets& capInsets) const {
    auto image = copyWith();
    image->capInsets_ = {std::max(0.0f, capInsets.top), std::max(0.0f, capInsets.left),
                         std::max(0.0f, capInsets.bottom), std::max(0.0f, capInsets.right)};
    image->leftCap_ = int(image->capInsets_.left);
    image->topCap_ = int(image->capInsets_.top);
    image->resizing_ = ImageResizing::NineSlice;
    return image;
}

std::shared_ptr<Image> Image::crop(const Rect& pixelRect) const {
    Rect r = pixelRect.standardized().integral().intersection(
        Rect(0, 0, float(pixelWidth_), float(pixelHeight_)));
    if (r.isEmpty()) return nullptr;
    cairo_surface_t* s = newSurface(int(r.width()), int(r.height()), opaque_);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, -r.minX(), -r.minY());
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = fromSurface(s, scale_);
    if (image) image->name_ = name_;
    return image;
}

std::shared_ptr<Image> Image::scaledTo(Size size, float scale) const {
    auto image = blank(size, scale, false);
    if (!image) return nullptr;
    cairo_t* cr = cairo_create(image->surface_);
    cairo_scale(cr, scale, scale);
    Image plain(cairo_surface_reference(surface_), scale_);
    drawImageInRect(cr, plain, Rect({0, 0}, size), 1);
    cairo_destroy(cr);
    image->name_ = name_;
    return image;
}

std::vector<uint32_t> Image::pixels() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint32_t> out(size_t(pixelWidth_) * size_t(pixelHeight_));
    for (int y = 0; y < pixelHeight_; ++y) {
        std::memcpy(out.data() + size_t(y) * pixelWidth_, data + size_t(y) * stride,
                    size_t(pixelWidth_) * 4);
    }
    if (opaque_) {
        for (uint32_t& p : out) p |= 0xFF000000u;
    }
    return out;
}

std::vector<uint8_t> Image::rgbaBytes() const {
    std::vector<uint32_t> words = pixels();
    std::vector<uint8_t> out(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t p = words[i];
        out[4 * i] = uint8_t(p >> 16);
        out[4 * i + 1] = uint8_t(p >> 8);
        out[4 * i + 2] = uint8_t(p);
        out[4 * i + 3] = uint8_t(p >> 24);
    }
    return out;
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    uint32_t p;
    std::memcpy(&p, data + size_t(y) * cairo_image_surface_get_stride(surface_) + size_t(x) * 4, 4);
    return opaque_ ? p | 0xFF000000u : p;
}

Color Image::colorAt(int x, int y) const {
    uint32_t p = pixel(x, y);
    float a = (p >> 24) / 255.0f;
    if (a == 0) return Color::clear();
    auto channel = [&](int shift) { return std::min(1.0f, ((p >> shift) & 0xFF) / 255.0f / a); };
    return {channel(16), channel(8), channel(0), a};
}

bool Image::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Image::pngData() const {
    std::vector<uint8_t> out;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

std::vector<uint8_t> Image::jpegData(float quality) const {
    std::vector<uint8_t> out;
    tjhandle tj = tjInitCompress();
    if (!tj) return out;
    cairo_surface_flush(surface_);
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    int q = std::clamp(int(std::lround(quality * 100)), 1, 100);
    if (tjCompress2(tj, cairo_image_surface_get_data(surface_), pixelWidth_,
                    cairo_image_surface_get_stride(surface_), pixelHeight_, kNativeBgrx, &jpeg,
                    &jpegSize, TJSAMP_420, q, 0) == 0) {
        out.assign(jpeg, jpeg + jpegSize);
    }
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

}  // namespace kit
