/*
 * Converts 32-bit pixels to RGB565 and turns pictures or ready pixel buffers into GL textures in
 * the current context. Pictures go through image2Texture: cairo draws them into a zeroed
 * power-of-two buffer, the words are reordered to R, G, B, A bytes, packed in place to 565 for
 * format 1, then uploaded. Tile buffers go through tileTexture, which either makes a new linear
 * clamped texture and fills it through bmp565bufdata2Texture, or overwrites a reused one. The
 * format index and sizes are checked before GL is called.
 */
#include "render/tiles/geo_image_util.h"

#include <cairo.h>

#include <cstring>
#include <exception>
#include <vector>

#include "kit/gfx/image.h"
#include "render/base/geo_config.h"

namespace {

// Takes the top 5 bits of red, 6 of green and 5 of blue from an 0xAARRGGBB word; e.g. 0xFF123456
// gives 0x11AA (2<<11 | 13<<5 | 10).
inline uint16_t tilePixel(uint32_t p) {
    return static_cast<uint16_t>(((p >> 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 3) & 0x1Fu));
}

// Same packing for a word whose low byte is red, second byte green and third byte blue; the high
// byte is dropped.
inline uint16_t iconPixel(uint32_t p) {
    return static_cast<uint16_t>(((p & 0xF8u) << 8) | ((p >> 5) & 0x07E0u) | ((p >> 19) & 0x1Fu));
}

// Only the texture size is bounded; size may be zero, which image2Texture uploads as a fully
// transparent texture.
bool usableSize(GeoXYInteger size, GeoXYInteger sizePower2) {
    return sizePower2.x > 0 && sizePower2.y > 0 && sizePower2.x <= GeoImageUtil::kMaxTextureSide &&
           sizePower2.y <= GeoImageUtil::kMaxTextureSide && size.x >= 0 && size.y >= 0;
}

void upload(GLuint texRef, int32_t format, GeoXYInteger sizePower2, const void* pixels) {
    const GeoPixelFormat& f = PIXEL_FORMATS[format];
    glBindTexture(GL_TEXTURE_2D, texRef);
    // 565 rows take two bytes per pixel: a 255-pixel row is 510 bytes, which a 4-byte alignment
    // would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, f.bytesPerPixel == 2 ? 2 : 4);
    // GLES needs the internal format to equal the pixel format, hence the same value twice.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.textureFormat), sizePower2.x,
                 sizePower2.y, 0, f.textureFormat, f.textureType, pixels);
}

}  // namespace

void GeoImageUtil::tileTo565(const uint32_t* in, size_t count, uint16_t* out) {
    size_t i = 0;
    // Eight pixels per step, written as four 32-bit words (first pixel in the low half).
    for (; i + 8 <= count; i += 8) {
        uint32_t w[4];
        for (int k = 0; k < 4; ++k) {
            w[k] = uint32_t(tilePixel(in[i + 2 * k])) | (uint32_t(tilePixel(in[i + 2 * k + 1])) << 16);
        }
        std::memcpy(out + i, w, sizeof w);
    }
    for (; i < count; ++i) out[i] = tilePixel(in[i]);
}

void GeoImageUtil::iconTo565(const uint32_t* in, size_t count, uint16_t* out) {
    size_t i = 0;
    // Reads 32 bytes before writing 16 behind them, so out may be the same memory as in.
    for (; i + 8 <= count; i += 8) {
        uint32_t src[8];
        std::memcpy(src, in + i, sizeof src);
        uint32_t w[4];
        for (int k = 0; k < 4; ++k) {
            w[k] = uint32_t(iconPixel(src[2 * k])) | (uint32_t(iconPixel(src[2 * k + 1])) << 16);
        }
        std::memcpy(out + i, w, sizeof w);
    }
    for (; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, in + i, sizeof p);
        const uint16_t v = iconPixel(p);
        std::memcpy(out + i, &v, sizeof v);
    }
}

void GeoImageUtil::bmpbufToBmp565(const uint32_t* in, int32_t sizeX, int32_t sizeY,
                                  uint16_t* out) {
    // Null buffers or non-positive sizes leave out untouched; out must hold sizeX*sizeY values.
    if (!in || !out || sizeX <= 0 || sizeY <= 0) return;
    tileTo565(in, static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY), out);
}

GLuint GeoImageUtil::newLinearTexture() {
    // Starts at 0 so that a call which writes no name returns 0.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (tex == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

GLuint GeoImageUtil::tileTexture(const uint16_t* pixels, int32_t side, GLuint reuse) {
    // On bad input a reused texture is deleted too, so the caller's old name is no longer valid.
    if (!pixels || side <= 0 || side > kMaxTextureSide) {
        if (reuse != 0) glDeleteTextures(1, &reuse);
        return 0;
    }
    if (reuse != 0) {
        const GeoPixelFormat& f = PIXEL_FORMATS[1];
        glBindTexture(GL_TEXTURE_2D, reuse);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        // Keeps the storage of the reused texture, so side must be the one it was made with.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, f.textureFormat, f.textureType, pixels);
        return reuse;
    }
    GLuint tex = newLinearTexture();
    // E.g. side 256 needs 256*256*2 = 131072 bytes.
    const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 2;
    if (!bmp565bufdata2Texture(pixels, bytes, tex, 1, {side, side}, {side, side})) {
        GeoLogger::warn(geoFormat("getTileTexRefWithBuf gen texture failed:%d", tex));
        // Deleting name 0, left by a failed newLinearTexture, is ignored by GL.
        glDeleteTextures(1, &tex);
        return 0;
    }
    return tex;
}

bool GeoImageUtil::image2Texture(const kit::Image* image, GLuint texRef, int32_t format,
                                 GeoXYInteger size, GeoXYInteger sizePower2) {
    if (!image || !image->surface() || texRef == 0 || format < 0 || format > 1 ||
        !usableSize(size, sizePower2)) {
        return false;
    }
    try {
        const int W = sizePower2.x, H = sizePower2.y;
        // Zeroed, so pixels outside the drawn area stay transparent.
        std::vector<uint32_t> pixels(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        cairo_surface_t* target = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, W, H, W * 4);
        if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(target);
            return false;
        }
        cairo_t* cr = cairo_create(target);
        if (size.x > 0 && size.y > 0 && image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            // The picture fills the top-left size.x x size.y pixels.
            cairo_rectangle(cr, 0, 0, size.x, size.y);
            cairo_clip(cr);
            // E.g. a 100x50 picture drawn into size 64x32 scales by 0.64 on both axes.
            cairo_scale(cr, static_cast<double>(size.x) / image->pixelWidth(),
                        static_cast<double>(size.y) / image->pixelHeight());
            cairo_set_source_surface(cr, image->surface(), 0, 0);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        // Flushed before the buffer is read so cairo's drawing is in memory.
        cairo_surface_flush(target);
        cairo_surface_destroy(target);

        // cairo's words are 0xAARRGGBB (premultiplied); GL wants the bytes R, G, B, A.
        for (auto& p : pixels) {
            const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const uint8_t bytes[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
            std::memcpy(&p, bytes, sizeof p);
        }
        if (format == 1) {
            // Packs into the first half of the same buffer; upload then reads only W*H*2 bytes of
            // it.
            iconTo565(pixels.data(), pixels.size(), reinterpret_cast<uint16_t*>(pixels.data()));
        }
        upload(texRef, format, sizePower2, pixels.data());
        return true;
    } catch (const std::exception& e) {
        GeoLogger::warn(std::string("ImageUtil image2texture exception:") + e.what());
        return false;
    }
}

bool GeoImageUtil::bmp565bufdata2Texture(const void* bytes, size_t byteCount, GLuint texRef,
                                         int32_t format, GeoXYInteger size,
                                         GeoXYInteger sizePower2) {
    if (!bytes || texRef == 0 || format < 0 || format > 1 || !usableSize(size, sizePower2)) {
        return false;
    }
    // E.g. format 1 at 64x64 needs 64*64*2 = 8192 bytes; size itself is only validated.
    const size_t needed = static_cast<size_t>(sizePower2.x) * static_cast<size_t>(sizePower2.y) *
                          static_cast<size_t>(PIXEL_FORMATS[format].bytesPerPixel);
    if (byteCount < needed) {
        GeoLogger::warn("ImageUtil image2texture exception:short pixel buffer");
        return false;
    }
    upload(texRef, format, sizePower2, bytes);
    return true;
}
