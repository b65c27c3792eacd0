/*
 * Checks GeoImageUtil's conversions from 32-bit pixels to RGB565 and its uploads of pictures and
 * 565 buffers into GL textures. The converters are tested without GL. The uploads run on the GL
 * fixture and are read back either through a temporary framebuffer or by drawing a quad. The
 * upload calls are expected to refuse bad arguments by returning false.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/render/gl_fixture.h"
#include "kit/gfx/image.h"
#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"
#include "render/base/geo_util.h"

namespace {

TEST(TextureConversionTest, TileConverterKeepsTheTopBitsOfEachChannel) {
    // Red sits in bits 16-23. The 565 word keeps the top 5, 6 and 5 bits: 0xFF123456 gives 0x12 >>
    // 3 = 2, 0x34 >> 2 = 0x0D and 0x56 >> 3 = 0x0A, so 0x1000 + 0x1A0 + 0x0A = 0x11AA. 0x080408 is
    // the smallest value that sets a bit in all three channels (0x0821), and the alpha of
    // 0x00FFFFFF is ignored.
    const std::vector<uint32_t> in = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF070307,
                                      0xFF080408, 0x00FFFFFF, 0xFF123456, 0xFF808080,
                                      0xFFFF0000, 0xFF00FF00, 0xFF0000FF};  // not a multiple of 8
    // Prefilling with 0xDEAD shows that every output slot, including the three past the last full
    // group of 8, is written.
    std::vector<uint16_t> out(in.size(), 0xDEAD);
    GeoImageUtil::tileTo565(in.data(), in.size(), out.data());
    EXPECT_EQ(out, (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0x0000, 0x0821, 0xFFFF,
                                          0x11AA, 0x8410, 0xF800, 0x07E0, 0x001F}));
}

TEST(TextureConversionTest, IconConverterWorksInPlaceOnRGBXBytes) {
    // Sixteen pixels of bytes R, G, B, X, converted over themselves.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; ++i) {
        const uint8_t px[4] = {uint8_t(i % 2 ? 0 : 255), 0, uint8_t(i % 2 ? 255 : 0), 0};
        bytes.insert(bytes.end(), px, px + 4);
    }
    // The same buffer is input and output. Each 16-bit result overwrites the front half, and this
    // works only if each pixel is read before a later write reaches it.
    auto* words = reinterpret_cast<uint32_t*>(bytes.data());
    GeoImageUtil::iconTo565(words, 16, reinterpret_cast<uint16_t*>(bytes.data()));
    for (int i = 0; i < 16; ++i) {
        uint16_t v;
        // memcpy reads each 16-bit result from the byte buffer without an unaligned or aliased
        // access.
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        EXPECT_EQ(v, i % 2 ? 0x001F : 0xF800) << i;
    }
}

class TextureUploadTest : public RenderGLTest {};

// Paints a cairo ARGB32 surface of w × h in one solid colour and hands it to
// kit::Image::fromSurface. Only the drawing context is destroyed here.
std::shared_ptr<kit::Image> solidImage(int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(s);
}

// The texture's pixels, read through a framebuffer it is attached to.
std::vector<uint32_t> readTexture(GLuint texture, int w, int h) {
    const auto& f = kit::GLDisplay::shared()->framebuffer();
    GLuint fb = 0;
    f.genFramebuffers(1, &fb);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, fb);
    f.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    if (f.checkFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES) {
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    }
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    f.deleteFramebuffers(1, &fb);
    return out;  // row 0 is the first row uploaded; bytes R, G, B, A
}

// A 30 × 20 picture goes into a 32 × 32 texture; the two columns and the rows past the picture
// must read as transparent black.
TEST_F(TextureUploadTest, APictureFillsTheTopLeftOfItsPowerOfTwoTexture) {
    auto image = solidImage(30, 20, 1, 0, 0);
    const GLuint t = newTexture();
    ASSERT_TRUE(GeoImageUtil::image2Texture(image.get(), t, 0, {30, 20},
                                            {GeoUtil::getPower2(30), GeoUtil::getPower2(20)}));
    const auto px = readTexture(t, 32, 32);
    auto at = [&](int x, int y) {
        uint8_t b[4];
        std::memcpy(b, &px[static_cast<size_t>(y) * 32 + x], 4);
        return std::vector<int>{b[0], b[1], b[2], b[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(29, 19), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(30, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(at(0, 20), (std::vector<int>{0, 0, 0, 0}));

    // A null image, texture 0, a third argument of 2 and a texture width of 1 << 20 must each be
    // refused.
    EXPECT_FALSE(GeoImageUtil::image2Texture(nullptr, t, 0, {30, 20}, {32, 32}));
    EXPECT_FALSE(GeoImageUtil::image2Texture(image.get(), 0, 0, {30, 20}, {32, 32}));
    EXPECT_FALSE(GeoImageUtil::image2Texture(image.get(), t, 2, {30, 20}, {32, 32}));
    EXPECT_FALSE(GeoImageUtil::image2Texture(image.get(), t, 0, {30, 20}, {1 << 20, 32}));
    glDeleteTextures(1, &t);
}

TEST_F(TextureUploadTest, AnEngineTileBecomesAnRGB565TextureDrawnWhereAsked) {
    // An 8 x 8 engine picture: top half blue, bottom half yellow.
    std::vector<uint32_t> engine(64);
    for (int i = 0; i < 64; ++i) engine[i] = i < 32 ? 0xFF0000FF : 0xFFFFFF00;
    std::vector<uint16_t> tile(64);
    GeoImageUtil::bmpbufToBmp565(engine.data(), 8, 8, tile.data());
    const GLuint t = newTexture();
    // An 8 × 8 565 tile needs 128 bytes (tile.size() * 2), so a length of 10 is refused.
    EXPECT_FALSE(GeoImageUtil::bmp565bufdata2Texture(tile.data(), 10, t, 1, {8, 8}, {8, 8}));
    ASSERT_TRUE(GeoImageUtil::bmp565bufdata2Texture(tile.data(), tile.size() * 2, t, 1, {8, 8},
                                                    {8, 8}));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The quad covers 16..48. (30, 20) falls in its top half and (30, 44) in its bottom half,
    // while (8, 8) lies outside and keeps the black clear colour.
    drawQuad(t, 16, 16, 48, 48);
    EXPECT_EQ(drawable->pixelAt(30, 20), 0xFF0000FFu);
    EXPECT_EQ(drawable->pixelAt(30, 44), 0xFFFFFF00u);
    EXPECT_EQ(drawable->pixelAt(8, 8), 0xFF000000u);
    glDeleteTextures(1, &t);
}

}  // namespace
