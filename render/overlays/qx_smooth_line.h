// Anti-aliased thick lines for ES 1.1: each segment extruded into an 8-vertex strip with round,
// soft ends, textured with a small alpha disc.
#pragma once

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class qxVector3 {
public:
    qxVector3() = default;
    qxVector3(float x, float y, float z) : x_(x), y_(y), z_(z) {}
    static qxVector3 vector3WithX(float x, float y, float z) { return {x, y, z}; }

    qxVector3 add(const qxVector3& o) const { return {x_ + o.x_, y_ + o.y_, z_ + o.z_}; }
    qxVector3 subtract(const qxVector3& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_}; }
    qxVector3 multiply(float f) const { return {x_ * f, y_ * f, z_ * f}; }
    qxVector3 negative() const { return {-x_, -y_, -z_}; }
    // Scales this vector to unit length and returns it; a zero vector stays zero.
    qxVector3& normalized();

    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }

private:
    float x_ = 0, y_ = 0, z_ = 0;
};

struct Vertex {
    qxVector3 postion;
};

class qxSmoothLine {
public:
    static constexpr int kVertexCount = 8;
    static const std::array<GLfloat, 16> kTextureCoords;
    static const std::array<GLushort, 18> kIndices;
    static const std::array<uint8_t, 256> kDiscAlpha;  // 16 x 16, top row first

    // Makes a line for one segment, extrudes it and draws it at once (GL context current).
    static void drawWithX1(float x1, float y1, float x2, float y2, float width, uint32_t fillColor);

    // Half the width beyond each end point, half the width to each side. A segment whose end
    // points coincide has no direction and gets no vertices (nothing is drawn).
    void extrudeLineWithX1(float x1, float y1, float x2, float y2, float width, uint32_t fillColor);
    // 24 floats: x, y, z of the 8 vertices, or zeros when there are fewer.
    std::vector<GLfloat> createVertices() const;
    void draw() const;

    // The shared alpha texture, made once; deleting it resets its name to 0.
    static void createBgTextureIfNesessary();
    static void deleteBgTexture();
    static GLuint bgTexture();

    uint32_t fillColor = 0;  // 0x00RRGGBB
    std::vector<Vertex> vetices;
};
