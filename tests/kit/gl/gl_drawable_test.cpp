#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/gl/gl_drawable.h"
#include "tests/support/gl_required.h"

namespace {

class GLDrawableTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        context = kit::GLContext::create();
        ASSERT_TRUE(context);
        ASSERT_TRUE(context->makeCurrent());
    }
    void TearDown() override {
        drawable.reset();
        context.reset();
        kit::GLContext::releaseThread();
    }
    kit::GLDisplay* display = nullptr;
    std::unique_ptr<kit::GLContext> context;
    std::unique_ptr<kit::GLDrawable> drawable;
};

// The program starts loading the driver at once and its map view asks for the display while that
// may still run: the caller waits for the loader's display and draws with it.
TEST(GLDisplayTest, AskedForWhileLoadingInTheBackgroundItIsTheLoadersDisplay) {
    kit::NamedThread loader = kit::GLDisplay::loadInBackground();
    kit::GLDisplay* display = kit::GLDisplay::shared();
    loader.join();
    if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
    EXPECT_EQ(display, kit::GLDisplay::shared());
    auto context = kit::GLContext::create();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->makeCurrent());
    auto drawable = kit::GLDrawable::create(8, 8);
    ASSERT_TRUE(drawable);
    drawable->bind();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(0xFF00FF00u, drawable->pixelAt(3, 3));
    drawable.reset();
    context.reset();
    kit::GLContext::releaseThread();
}

// Another library in the process (the web engine) opens the default surfaceless display for
// itself and terminates it when done: the contexts the map draws with go on drawing.
TEST_F(GLDrawableTest, DrawsOnAfterAnotherLibraryTerminatesTheDefaultDisplay) {
    drawable = kit::GLDrawable::create(8, 8);
    ASSERT_TRUE(drawable);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    ASSERT_TRUE(getPlatformDisplay);
    EGLDisplay other = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_NE(other, EGL_NO_DISPLAY);
    EGLint major = 0, minor = 0;
    ASSERT_TRUE(eglInitialize(other, &major, &minor));
    eglTerminate(other);

    ASSERT_TRUE(context->makeCurrent());
    drawable->bind();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(0xFF00FF00u, drawable->pixelAt(3, 3));
    // A context made afterwards works too.
    auto later = kit::GLContext::create();
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->makeCurrent());
    later.reset();
    ASSERT_TRUE(context->makeCurrent());
}

// Packs 8-bit channels into one RGB565 value.
uint16_t rgb565(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TEST_F(GLDrawableTest, ClearsAndReadsBackTopRowFirst) {
    drawable = kit::GLDrawable::create(40, 30);
    ASSERT_TRUE(drawable);
    drawable->bind();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red band across the top ten rows only.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 20, 40, 10);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const auto pixels = drawable->readPixels();
    ASSERT_EQ(pixels.size(), 40u * 30u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[9 * 40 + 39], 0xFFFF0000u);
    EXPECT_EQ(pixels[10 * 40], 0xFF0000FFu);
    EXPECT_EQ(drawable->pixelAt(5, 29), 0xFF0000FFu);
    EXPECT_EQ(drawable->pixelAt(40, 0), 0u);
}

TEST_F(GLDrawableTest, RefusesBadSizesAndKeepsTheOldOneOnResize) {
    EXPECT_FALSE(kit::GLDrawable::create(0, 10));
    EXPECT_FALSE(kit::GLDrawable::create(10, -1));
    EXPECT_FALSE(kit::GLDrawable::create(1 << 30, 4));
    drawable = kit::GLDrawable::create(16, 16, {.depth = true, .multisample = true});
    ASSERT_TRUE(drawable);
    EXPECT_FALSE(drawable->multisampled());
    EXPECT_FALSE(drawable->resize(0, 0));
    EXPECT_EQ(drawable->width(), 16);
    EXPECT_TRUE(drawable->resize(64, 32));
    EXPECT_EQ(drawable->height(), 32);
    EXPECT_EQ(drawable->readPixels().size(), 64u * 32u);
}

TEST_F(GLDrawableTest, DrawsATexturedQuadFromAnRGB565Texture) {
    drawable = kit::GLDrawable::create(64, 64);
    ASSERT_TRUE(drawable);
    // 4 x 4 texture: left half red, right half green, bottom row (last in memory) white.
    uint16_t texels[16];
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            texels[y * 4 + x] = y == 3 ? rgb565(255, 255, 255)
                                : x < 2 ? rgb565(255, 0, 0)
                                        : rgb565(0, 255, 0);
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels);
    kit::GLContext::finishUploads();

    drawable->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 64, 64, 0, -1, 1);  // y downwards, like the screen
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The quad covers x 16..48, y 16..48; texture row 0 at its top.
    const GLfloat vertices[] = {16, 16, 48, 16, 16, 48, 48, 48};
    const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(drawable->pixelAt(2, 2), 0xFF000000u);
    EXPECT_EQ(drawable->pixelAt(20, 20), 0xFFFF0000u);
    EXPECT_EQ(drawable->pixelAt(44, 20), 0xFF00FF00u);
    EXPECT_EQ(drawable->pixelAt(30, 46), 0xFFFFFFFFu);

    // Kept after the test so that a person can look at it.
    const auto dir = std::filesystem::temp_directory_path() / "kovramap-screens";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "gl_textured_quad.png").string();
    auto image = drawable->snapshot();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 64);
    EXPECT_EQ(image->colorAt(20, 20).r, 1.0f);
    int differing = 0;  // every pixel as GL has it, top row first
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differing += image->pixel(x, y) != drawable->pixelAt(x, y);
    EXPECT_EQ(differing, 0);
    ASSERT_TRUE(image->writePng(path));
    std::printf("GL picture: %s\n", path.c_str());
    glDeleteTextures(1, &texture);
}

// A window's picture with the map drawn in: read back band by band where it lands pixel for
// pixel, sampled whole where it is scaled; either way the same pixels as the whole snapshot drawn
// there, see-through pixels over what lies beneath included.
TEST_F(GLDrawableTest, DrawsIntoAPictureAsItsSnapshotWould) {
    // Taller than a band and no whole number of bands; a colour and an opacity per 10-row strip.
    drawable = kit::GLDrawable::create(40, 150);
    ASSERT_TRUE(drawable);
    drawable->bind();
    glEnable(GL_SCISSOR_TEST);
    for (int strip = 0; strip < 15; ++strip) {
        glScissor(0, 150 - (strip + 1) * 10, 40, 10);
        glClearColor(strip / 14.0f, 1 - strip / 14.0f, 0.5f, strip % 2 ? 0.5f : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    struct Case {
        const char* name;
        double scale;     // the picture's pixels per point
        kit::Rect rect;   // where the map goes, in points
        kit::Rect clip;   // what the view above lets through
    };
    const Case cases[] = {
        {"pixel for pixel", 2, kit::Rect(3, 5, 20, 75), kit::Rect(0, 0, 100, 100)},
        {"pixel for pixel, clipped", 2, kit::Rect(3, 5, 20, 75), kit::Rect(0, 20, 10, 30)},
        {"scaled", 1, kit::Rect(0.5f, 0, 30, 100), kit::Rect(0, 0, 100, 200)},
    };
    auto picture = [](double scale, const std::function<void(kit::GraphicsContext&)>& draw) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 200);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        {
            kit::GraphicsContext context(cr);
            draw(context);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return kit::Image::fromSurface(s);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clipped = [&](kit::GraphicsContext& context, auto&& draw) {
            context.clipToRect(c.clip);
            draw();
        };
        auto banded = picture(c.scale, [&](kit::GraphicsContext& context) {
            clipped(context, [&] { drawable->drawInto(context, c.rect); });
        });
        auto whole = picture(c.scale, [&](kit::GraphicsContext& context) {
            clipped(context, [&] { context.drawImage(*drawable->snapshot(), c.rect); });
        });
        ASSERT_TRUE(banded && whole);
        int differing = 0, changed = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 60; ++x) {
                differing += banded->pixel(x, y) != whole->pixel(x, y);
                changed += banded->pixel(x, y) != banded->pixel(59, 199);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(changed, 100);
    }
}

TEST_F(GLDrawableTest, TexturesMadeOnAnotherThreadAreSharedThroughTheRoot) {
    GLuint texture = 0;
    std::thread worker([&] {
        auto own = kit::GLContext::create();
        kit::GLThreadScope scope(own.get());
        ASSERT_TRUE(scope.ok());
        const uint16_t texel[4] = {rgb565(0, 0, 255), rgb565(0, 0, 255), rgb565(0, 0, 255),
                                   rgb565(0, 0, 255)};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texel);
        kit::GLContext::finishUploads();
        kit::GLContext::clearCurrent();
    });
    worker.join();
    ASSERT_NE(texture, 0u);
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
}

// The first context asked for is the root itself, lent once; letting it go keeps the root (and
// the names of its share group) for every later context, none of which is the root again.
TEST(GLContextTest, TheRootIsLentOnceAndOutlivesItsBorrower) {
    kit::GLDisplay* display = kit::GLDisplay::shared();
    if (!display) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
    auto first = kit::GLContext::create();
    auto second = kit::GLContext::create();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->handle(), second->handle());
    EXPECT_NE(second->handle(), display->rootContext());
    ASSERT_TRUE(first->makeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint16_t texel = 0xF800;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &texel);
    kit::GLContext::finishUploads();
    first.reset();
    second.reset();
    auto later = kit::GLContext::create();
    ASSERT_TRUE(later);
    EXPECT_NE(later->handle(), display->rootContext());
    ASSERT_TRUE(later->makeCurrent());
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
    later.reset();
    kit::GLContext::releaseThread();
}

}  // namespace

namespace {

TEST(GLExtensionListTest, MatchesWholeNamesOnly) {
    const char* list = "GL_OES_framebuffer_object_extra  GL_OES_rgb8_rgba8 GL_A";
    EXPECT_FALSE(kit::extensionListHas(list, "GL_OES_framebuffer_object"));
    EXPECT_TRUE(kit::extensionListHas(list, "GL_OES_rgb8_rgba8"));
    EXPECT_TRUE(kit::extensionListHas(list, "GL_A"));
    EXPECT_FALSE(kit::extensionListHas(list, "GL_"));
    EXPECT_FALSE(kit::extensionListHas(nullptr, "GL_A"));
    EXPECT_FALSE(kit::extensionListHas(list, ""));
}

}  // namespace
