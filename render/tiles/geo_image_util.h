// Textures out of pictures: RGB565 tiles from the engine's 32-bit pixels, RGBA8888 icons and
// labels, all uploaded at power-of-two sizes. Texture name 0 means none and is never uploaded to.
#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>

#include "render/base/geo_xy.h"

namespace kit {
class Image;
}

class GeoImageUtil {
public:
    // Largest texture side accepted; bigger sizes are refused rather than allocated.
    static constexpr int32_t kMaxTextureSide = 4096;

    // A new texture name, bound, with linear filtering and edges clamped (as every map texture
    // is drawn); 0 when the context gives none.
    static GLuint newLinearTexture();

    // Draws the picture into the top-left size.x x size.y pixels of a sizePower2 texture (the
    // rest transparent), packs it for the format (0 RGBA8888, 1 RGB565) and uploads it to
    // texRef in the current context. False without a picture, a texture name, a known format
    // or a usable size.
    static bool image2Texture(const kit::Image* image, GLuint texRef, int32_t format,
                              GeoXYInteger size, GeoXYInteger sizePower2);
    // Uploads ready pixel bytes of the format at sizePower2; false when fewer bytes are given
    // than that size needs.
    static bool bmp565bufdata2Texture(const void* bytes, size_t byteCount, GLuint texRef,
                                      int32_t format, GeoXYInteger size, GeoXYInteger sizePower2);
    // A linear, clamped RGB565 texture of side x side pixels in the current context; 0 on failure.
    // With `reuse` (a texture made here before at the same side), the pixels replace its own:
    // no new storage for the driver to allocate and clear.
    static GLuint tileTexture(const uint16_t* pixels, int32_t side, GLuint reuse = 0);
    // Tile converter: the engine's 0xAARRGGBB words to RGB565, sizeX x sizeY pixels.
    static void bmpbufToBmp565(const uint32_t* in, int32_t sizeX, int32_t sizeY, uint16_t* out);

    // The two pixel converters over a count of pixels (any count; eight at a time in the body).
    static void tileTo565(const uint32_t* in, size_t count, uint16_t* out);
    // Icon converter: words whose memory bytes are R, G, B, X; may work in place (out over in).
    static void iconTo565(const uint32_t* in, size_t count, uint16_t* out);
};
