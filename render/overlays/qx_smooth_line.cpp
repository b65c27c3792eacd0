/*
 * Builds and draws anti-aliased thick segments with fixed-function GL. extrudeLineWithX1 turns two
 * end points and a width into eight vertices, createVertices flattens them into 24 floats, and
 * draw emits six triangles through kIndices with a shared alpha texture. The texture name is held
 * in one file-level variable shared by every line. It is created lazily on the first draw and
 * cleared only by deleteBgTexture. drawWithX1 runs the whole sequence on a temporary line.
 */
#include "render/overlays/qx_smooth_line.h"

#include <cmath>

namespace {

// Main thread only, inside the frame.
GLuint gBgTexture = 0;

}  // namespace

// A zero, infinite or NaN length skips the division, so such a vector comes back unchanged; for
// (3, 4, 0) the length is 5 and the result is (0.6, 0.8, 0).
qxVector3& qxVector3::normalized() {
    const float length = std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
    if (length > 0 && std::isfinite(length)) {
        x_ /= length;
        y_ /= length;
        z_ /= length;
    }
    return *this;
}

const std::array<GLfloat, 16> qxSmoothLine::kTextureCoords = {
    0, 0, 0, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1, 1, 0, 1, 1};

// Three quads of two triangles each: start cap (0-3), body (2-5) and end cap (4-7), each quad
// split along the vertex pair it shares with its neighbour.
const std::array<GLushort, 18> qxSmoothLine::kIndices = {0, 1, 2, 2, 1, 3, 2, 3, 4,
                                                         4, 3, 5, 4, 5, 6, 6, 5, 7};

// Uploaded as a 16 x 16 GL_ALPHA image, so only coverage comes from here; the colour comes from
// glColor4f in draw.
const std::array<uint8_t, 256> qxSmoothLine::kDiscAlpha = {
    0, 0, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0, 0, 0,   0,   0,   1,   48,  89,  89,  48,  0,   0,   0,   0,   0,   0,
    0, 0, 0,   0,   83,  217, 255, 255, 255, 255, 217, 79,  0,   0,   0,   0,
    0, 0, 0,   127, 255, 255, 255, 255, 255, 255, 255, 255, 126, 0,   0,   0,
    0, 0, 82,  255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 78,  0,   0,
    0, 1, 220, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 217, 1,   0,
    0, 51, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 49, 0,
    0, 89, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 88, 0,
    0, 90, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 88, 0,
    0, 52, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 49, 0,
    0, 1, 221, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 218, 1,   0,
    0, 0, 85,  255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 81,  0,   0,
    0, 0, 0,   128, 255, 255, 255, 255, 255, 255, 255, 255, 128, 0,   0,   0,
    0, 0, 0,   0,   84,  221, 255, 255, 255, 255, 219, 83,  0,   0,   0,   0,
    0, 0, 0,   0,   0,   1,   49,  91,  91,  49,  1,   0,   0,   0,   0,   0,
    0, 0, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

// A fresh line is built on the stack for every call, so no vertices are kept between calls; only
// the texture is reused.
void qxSmoothLine::drawWithX1(float x1, float y1, float x2, float y2, float width,
                              uint32_t fillColor) {
    qxSmoothLine line;
    line.extrudeLineWithX1(x1, y1, x2, y2, width, fillColor);
    line.draw();
}

void qxSmoothLine::extrudeLineWithX1(float x1, float y1, float x2, float y2, float width,
                                     uint32_t color) {
    fillColor = color;
    // Cleared first so that an early return below leaves no stale vertices from an earlier call,
    // and draw then draws nothing.
    vetices.clear();
    const qxVector3 p1(x1, y1, 0), p2(x2, y2, 0);
    qxVector3 dir = p2.subtract(p1);
    if (dir.x() == 0 && dir.y() == 0) return;
    // normalized() scales dir in place to unit length, then d is half the width along the segment;
    // for a horizontal segment 10 long and width 4, d = (2, 0) and n = (0, 2).
    const qxVector3 d = dir.normalized().multiply(width / 2);
    const qxVector3 n(-d.y(), d.x(), 0);
    // The order must match kIndices and kTextureCoords; with p1 = (0,0), p2 = (10,0), width 4 this
    // gives (-2,-2), (-2,2), (0,-2), (0,2), (10,-2), (10,2), (12,-2), (12,2).
    const qxVector3 points[kVertexCount] = {
        p1.subtract(n).subtract(d), p1.add(n).subtract(d), p1.subtract(n), p1.add(n),
        p2.subtract(n),             p2.add(n),             p2.subtract(n).add(d), p2.add(n).add(d),
    };
    for (const auto& p : points) vetices.push_back(Vertex{p});
}

std::vector<GLfloat> qxSmoothLine::createVertices() const {
    std::vector<GLfloat> out(kVertexCount * 3, 0.0f);
    if (vetices.size() < kVertexCount) return out;
    for (int i = 0; i < kVertexCount; ++i) {
        out[i * 3] = vetices[i].postion.x();
        out[i * 3 + 1] = vetices[i].postion.y();
        out[i * 3 + 2] = vetices[i].postion.z();
    }
    return out;
}

void qxSmoothLine::createBgTextureIfNesessary() {
    if (gBgTexture != 0) return;
    glGenTextures(1, &gBgTexture);
    // A failed glGenTextures leaves the name at 0, so the next draw tries again.
    if (gBgTexture == 0) return;
    glBindTexture(GL_TEXTURE_2D, gBgTexture);
    // Alignment 1 matches the tightly packed table of one byte per texel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 16, 16, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 kDiscAlpha.data());
    // Linear filtering blends neighbouring alpha values, which gives the soft edge when the small
    // texture is stretched over a wide line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void qxSmoothLine::deleteBgTexture() {
    if (gBgTexture != 0) glDeleteTextures(1, &gBgTexture);
    gBgTexture = 0;
}

GLuint qxSmoothLine::bgTexture() { return gBgTexture; }

void qxSmoothLine::draw() const {
    if (vetices.size() < kVertexCount) return;
    createBgTextureIfNesessary();
    // Without a texture nothing is drawn.
    if (gBgTexture == 0) return;
    // The array must outlive glDrawElements, since client-side arrays are read during the draw
    // call.
    const std::vector<GLfloat> vertices = createVertices();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gBgTexture);
    // Only the low 24 bits of fillColor are used and alpha is fixed at 1, so the texture's alpha
    // alone decides the edges; 0xFF8000 gives about (1.0, 0.5, 0.0).
    glColor4f(((fillColor >> 16) & 0xFF) / 255.0f, ((fillColor >> 8) & 0xFF) / 255.0f,
              (fillColor & 0xFF) / 255.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, kTextureCoords.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kIndices.size()), GL_UNSIGNED_SHORT,
                   kIndices.data());
    // Restores the state enabled above so that later fixed-function drawing is not textured or
    // blended.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
