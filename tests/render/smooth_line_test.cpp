/*
 * Checks qxSmoothLine, which extrudes one segment into a strip of eight xyz vertices (24 floats),
 * and the small qxVector3 type it works with. It then draws on the GL fixture through one
 * background texture. That texture is made by the first draw, shared by later draws, and dropped
 * by deleteBgTexture. The picture is also written as a PNG to a temp folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/render/gl_fixture.h"
#include "kit/gfx/image.h"
#include "render/overlays/qx_smooth_line.h"

namespace {

TEST(SmoothLineTest, ExtrudesASegmentIntoEightVertices) {
    qxSmoothLine line;
    // Before any extrusion the vertex buffer is 24 zeros.
    EXPECT_EQ(line.createVertices(), std::vector<GLfloat>(24, 0.0f));
    // Width 4 gives a half-width of 2: the strip spans y = ±2 and reaches 2 past each end, from x
    // = -2 to 12.
    line.extrudeLineWithX1(0, 0, 10, 0, 4, 0x123456);
    const auto v = line.createVertices();
    const std::vector<GLfloat> want = {-2, -2, 0, -2, 2, 0, 0,  -2, 0, 0,  2, 0,
                                       10, -2, 0, 10, 2, 0, 12, -2, 0, 12, 2, 0};
    EXPECT_EQ(v, want);
    EXPECT_EQ(line.fillColor, 0x123456u);

    // A vertical segment turns the strip with it.
    line.extrudeLineWithX1(5, 5, 5, 15, 2, 0);
    const auto u = line.createVertices();
    EXPECT_FLOAT_EQ(u[0], 6);   // p1 - n - d: n = (-1, 0), d = (0, 1)
    EXPECT_FLOAT_EQ(u[1], 4);
    EXPECT_FLOAT_EQ(u[21], 4);  // p2 + n + d
    EXPECT_FLOAT_EQ(u[22], 16);

    // Coinciding end points have no direction: nothing to draw.
    line.extrudeLineWithX1(3, 3, 3, 3, 4, 0);
    // A zero-length segment clears the vertices rather than keeping the previous strip.
    EXPECT_TRUE(line.vetices.empty());

    qxVector3 zero;
    EXPECT_FLOAT_EQ(zero.normalized().x(), 0);
    qxVector3 v3(3, 4, 0);
    EXPECT_FLOAT_EQ(v3.normalized().y(), 0.8f);
    EXPECT_FLOAT_EQ(v3.y(), 0.8f);  // in place
    // (1, 2, 3) negated is (-1, -2, -3); adding (1, 1, 1) gives (0, -1, -2); subtracting (0, 0, 1)
    // gives (0, -1, -3); doubling gives z = -6.
    EXPECT_FLOAT_EQ(qxVector3(1, 2, 3).negative().add({1, 1, 1}).subtract({0, 0, 1}).multiply(2).z(), -6);
}

class SmoothLineDrawTest : public RenderGLTest {};

TEST_F(SmoothLineDrawTest, DrawsSoftEdgedLinesWithOneSharedTexture) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Deleting first makes this draw the one that creates the texture; the second draw must reuse
    // it.
    qxSmoothLine::deleteBgTexture();
    EXPECT_EQ(qxSmoothLine::bgTexture(), 0u);
    qxSmoothLine::drawWithX1(8, 20, 56, 20, 12, 0xFF0000);
    const GLuint first = qxSmoothLine::bgTexture();
    EXPECT_NE(first, 0u);
    qxSmoothLine::drawWithX1(8, 44, 56, 52, 8, 0x0000FF);
    EXPECT_EQ(qxSmoothLine::bgTexture(), first);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The middle of the strip is the line's colour, the far side of the cap stays white, and
    // the edge is a blend.
    EXPECT_EQ(drawable->pixelAt(32, 20), 0xFFFF0000u);
    EXPECT_EQ(drawable->pixelAt(1, 20), 0xFFFFFFFFu);
    const uint32_t edge = drawable->pixelAt(32, 25);
    // (32, 25) is 5 pixels from the centre line of a 12-wide strip. Red stays full while blue lies
    // strictly between 0 (the line) and 255 (the white background), so the edge is a blend of the
    // two.
    EXPECT_EQ(edge >> 16 & 0xFF, 0xFFu);
    EXPECT_GT(edge & 0xFF, 0u);
    EXPECT_LT(edge & 0xFF, 0xFFu);

    const auto dir = std::filesystem::temp_directory_path() / "kovramap-screens";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "smooth_lines.png").string();
    ASSERT_TRUE(drawable->snapshot()->writePng(path));
    std::printf("smooth lines picture: %s\n", path.c_str());

    // Once deleted, the next draw makes a new texture.
    qxSmoothLine::deleteBgTexture();
    EXPECT_EQ(qxSmoothLine::bgTexture(), 0u);
    qxSmoothLine::drawWithX1(0, 0, 10, 10, 2, 0);
    EXPECT_NE(qxSmoothLine::bgTexture(), 0u);
    qxSmoothLine::deleteBgTexture();
}

}  // namespace
