// A steady map frame on the software renderer: a 640 x 1136 drawable covered by textured 512-pixel
// RGB565 tiles, and the making of one such tile texture from the engine's 32-bit pixels.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/gl/gl_drawable.h"
#include "render/tiles/geo_image_util.h"

namespace {

// kWidth and kHeight give the drawable size in pixels, and kTile is the side of each square tile
// texture.
constexpr int kWidth = 640, kHeight = 1136, kTile = 512;

// setUp fills context and drawable, and `textures` collects texture names so that tearDown can
// delete them.
struct Scene {
    std::unique_ptr<kit::GLContext> context;
    std::unique_ptr<kit::GLDrawable> drawable;
    std::vector<GLuint> textures;
};

// Engine-like pixels: a pattern so that the texture is not a single colour.
std::vector<uint32_t> enginePixels(uint32_t seed) {
    // There is one 32-bit pixel per tile pixel: 512 x 512 = 262,144 entries.
    std::vector<uint32_t> px(static_cast<size_t>(kTile) * kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // This draws a checkerboard of 16-pixel squares, and adding the seed flips its parity
            // between odd and even seeds.
            const uint32_t v = ((x / 16 + y / 16 + seed) & 1) ? 0xFFF4F3EF : 0xFFB0C8E0;
            // The XOR with seed * 0x00010203 makes tiles of different seeds differ in colour; for
            // seed 0 it changes nothing.
            px[static_cast<size_t>(y) * kTile + x] = v ^ (seed * 0x00010203u);
        }
    }
    return px;
}

// Creates and binds a new texture with linear filtering, converts the 32-bit pixels into 16-bit
// values in `scratch`, and uploads `scratch`. The caller must size `scratch` to kTile * kTile
// entries, and the byte count passed is twice its length because each entry is two bytes.
GLuint makeTileTexture(const std::vector<uint32_t>& engine, std::vector<uint16_t>& scratch) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GeoImageUtil::bmpbufToBmp565(engine.data(), kTile, kTile, scratch.data());
    GeoImageUtil::bmp565bufdata2Texture(scratch.data(), scratch.size() * 2, t, 1, {kTile, kTile},
                                        {kTile, kTile});
    return t;
}

// Each step depends on the one before, and any failure skips the benchmark with an error and
// returns false, so the caller returns before touching GL.
bool setUp(Scene& scene, benchmark::State& state) {
    // An overwrite flag of 0 keeps any value already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return false;
    }
    // The renderer's name goes into the result label, so the reported times can be matched to the
    // renderer that produced them.
    state.SetLabel(display->renderer());
    scene.context = kit::GLContext::create();
    if (!scene.context || !scene.context->makeCurrent()) {
        state.SkipWithError("no context");
        return false;
    }
    scene.drawable = kit::GLDrawable::create(kWidth, kHeight);
    if (!scene.drawable) {
        state.SkipWithError("no drawable");
        return false;
    }
    return true;
}

// Textures are deleted first while the context is still current, then the drawable and the context
// are released, and then the thread's GL state.
void tearDown(Scene& scene) {
    if (!scene.textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(scene.textures.size()), scene.textures.data());
    }
    scene.drawable.reset();
    scene.context.reset();
    kit::GLContext::releaseThread();
}

void BM_SteadyMapFrame(benchmark::State& state) {
    Scene scene;
    if (!setUp(scene, state)) return;
    // One scratch buffer is reused for all twelve tile conversions.
    std::vector<uint16_t> scratch(static_cast<size_t>(kTile) * kTile);
    // A centre off the tile corners: 3 columns x 4 rows of tiles reach the screen.
    const int cols = 3, rows = 4;
    // Tile i gets seed i, and the draw loop finds it again at index r * cols + c.
    for (int i = 0; i < cols * rows; ++i) {
        scene.textures.push_back(makeTileTexture(enginePixels(static_cast<uint32_t>(i)), scratch));
    }
    scene.drawable->bind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection puts the origin at the top left with y growing downwards, so vertex
    // coordinates are drawable pixels.
    glOrthof(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The texture corners follow the strip order of the vertices below: top-left, top-right,
    // bottom-left, bottom-right.
    const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    // Tile (r, c) has its top-left corner at (ox + c*512, oy + r*512). For example, tile (1, 1)
    // spans x 312..824 and y 262..774.
    const float ox = -200, oy = -250;
    for (auto _ : state) {
        glClearColor(0.957f, 0.953f, 0.937f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const float x0 = ox + c * kTile, y0 = oy + r * kTile;
                const GLfloat v[] = {x0, y0, x0 + kTile, y0, x0, y0 + kTile, x0 + kTile, y0 + kTile};
                glBindTexture(GL_TEXTURE_2D, scene.textures[static_cast<size_t>(r * cols + c)]);
                glVertexPointer(2, GL_FLOAT, 0, v);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        }
        glFinish();  // the frame is done when the pixels are
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // One pixel is read back after the loop so that the drawing has an observed result.
    benchmark::DoNotOptimize(scene.drawable->pixelAt(kWidth / 2, kHeight / 2));
    tearDown(scene);
}
BENCHMARK(BM_SteadyMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TileTextureFromEnginePixels(benchmark::State& state) {
    Scene scene;
    if (!setUp(scene, state)) return;
    const auto engine = enginePixels(3);
    std::vector<uint16_t> scratch(static_cast<size_t>(kTile) * kTile);
    for (auto _ : state) {
        GLuint t = makeTileTexture(engine, scratch);
        // The upload is finished inside the timed round, before the texture name is deleted.
        kit::GLContext::finishUploads();
        glDeleteTextures(1, &t);
    }
    tearDown(scene);
}
BENCHMARK(BM_TileTextureFromEnginePixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// This benchmark times only the pixel conversion, with no GL, so it needs no setUp.
void BM_TileConversionOnly(benchmark::State& state) {
    const auto engine = enginePixels(5);
    std::vector<uint16_t> out(engine.size());
    for (auto _ : state) {
        GeoImageUtil::bmpbufToBmp565(engine.data(), kTile, kTile, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Items are pixels, 262,144 per iteration, so the items rate is converted pixels per second.
    state.SetItemsProcessed(state.iterations() * kTile * kTile);
}
BENCHMARK(BM_TileConversionOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
