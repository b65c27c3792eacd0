// The drawing target of a GL view: a framebuffer with a colour (and optional depth) renderbuffer
// at the view's pixel size, whose pixels can be read back for tests and screenshots.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/geometry.h"

namespace kit {

class GraphicsContext;
class Image;

class GLDrawable {
public:
    struct Options {
        bool depth = false;
        // Asked for by the map view; Mesa's ES 1.1 has no multisampled renderbuffers, so the
        // drawable notes the wish once in the log and draws with a single sample.
        bool multisample = false;
    };

    // Made in the current context (framebuffers belong to the context that made them); null
    // without a current context, framebuffer objects, or with a size that is not positive or is
    // larger than the driver allows.
    static std::unique_ptr<GLDrawable> create(int width, int height, Options options);
    static std::unique_ptr<GLDrawable> create(int width, int height) {
        return create(width, height, Options{});
    }

    // Deletes the GL names; the context that made the drawable must be current.
    ~GLDrawable();
    GLDrawable(const GLDrawable&) = delete;
    GLDrawable& operator=(const GLDrawable&) = delete;

    // New storage at another pixel size; false (and the old size kept) when refused.
    bool resize(int width, int height);
    // Draws into this drawable from now on, with the viewport covering it.
    void bind() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool multisampled() const { return false; }
    GLuint framebuffer() const { return framebuffer_; }

    // Straight 0xAARRGGBB words, top row first (GL reads bottom-up; this turns them round).
    std::vector<uint32_t> readPixels() const;
    // One pixel, (0, 0) at the top left; 0 outside.
    uint32_t pixelAt(int x, int y) const;
    // The drawn picture as an image (for PNG screenshots).
    std::shared_ptr<Image> snapshot() const;
    // Draws the picture into the rectangle of the context's user space, as drawing snapshot()
    // there would; where it lands pixel for pixel, a band of rows at a time, so that a window's
    // picture with the map in it never holds the map's picture twice.
    void drawInto(GraphicsContext& context, const Rect& rect) const;

private:
    GLDrawable() = default;
    bool allocate(int width, int height);
    // Rows top .. top + count - 1 (top row first) as premultiplied 0xAARRGGBB words into data.
    void readRows(unsigned char* data, int stride, int top, int count) const;

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    bool wantsDepth_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kit
