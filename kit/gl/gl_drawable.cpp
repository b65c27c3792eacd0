#include "kit/gl/gl_drawable.h"

#include <EGL/egl.h>
#include <GLES/glext.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kit/base/verbose.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/nine_slice.h"
#include "kit/gl/gl_display.h"

namespace kit {

namespace {

// Rows read back at a time when a picture is drawn into another: a small band instead of a
// second screen-sized picture.
constexpr int kBandRows = 64;

void noteMultisampleFallback() {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        note("GL: multisampling is not offered by this driver; drawing with a single sample");
    }
}

}  // namespace

std::unique_ptr<GLDrawable> GLDrawable::create(int width, int height, Options options) {
    GLDisplay* d = GLDisplay::shared();
    if (!d || !d->hasFramebufferObjects() || eglGetCurrentContext() == EGL_NO_CONTEXT) {
        return nullptr;
    }
    if (options.multisample && !d->hasMultisampling()) noteMultisampleFallback();
    std::unique_ptr<GLDrawable> drawable(new GLDrawable());
    drawable->wantsDepth_ = options.depth;
    const auto& f = d->framebuffer();
    f.genFramebuffers(1, &drawable->framebuffer_);
    f.genRenderbuffers(1, &drawable->color_);
    if (options.depth) f.genRenderbuffers(1, &drawable->depth_);
    if (!drawable->allocate(width, height)) return nullptr;
    return drawable;
}

GLDrawable::~GLDrawable() {
    GLDisplay* d = GLDisplay::shared();
    if (!d || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
    const auto& f = d->framebuffer();
    if (framebuffer_) f.deleteFramebuffers(1, &framebuffer_);
    if (color_) f.deleteRenderbuffers(1, &color_);
    if (depth_) f.deleteRenderbuffers(1, &depth_);
}

bool GLDrawable::resize(int width, int height) {
    if (width == width_ && height == height_) return true;
    const int oldWidth = width_, oldHeight = height_;
    if (allocate(width, height)) return true;
    if (oldWidth > 0) allocate(oldWidth, oldHeight);
    return false;
}

bool GLDrawable::allocate(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_OES, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) return false;
    GLDisplay* d = GLDisplay::shared();
    const auto& f = d->framebuffer();
    const GLenum colorFormat = d->hasGLExtension("GL_OES_rgb8_rgba8") ? GL_RGBA8_OES : GL_RGB565_OES;
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, color_);
    f.renderbufferStorage(GL_RENDERBUFFER_OES, colorFormat, width, height);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                              color_);
    if (depth_) {
        f.bindRenderbuffer(GL_RENDERBUFFER_OES, depth_);
        f.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES,
                                  GL_RENDERBUFFER_OES, depth_);
    }
    if (f.checkFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) return false;
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    return true;
}

void GLDrawable::bind() const {
    GLDisplay::shared()->framebuffer().bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    glViewport(0, 0, width_, height_);
}

std::vector<uint32_t> GLDrawable::readPixels() const {
    const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
    std::vector<uint8_t> rgba(w * h * 4);
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> out(w * h);
    for (size_t row = 0; row < h; ++row) {
        const uint8_t* src = rgba.data() + (h - 1 - row) * w * 4;
        uint32_t* dst = out.data() + row * w;
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = src + x * 4;
            dst[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    return out;
}

uint32_t GLDrawable::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint8_t p[4] = {0, 0, 0, 0};
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void GLDrawable::readRows(unsigned char* data, int stride, int top, int count) const {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // GL numbers rows from the bottom: the band's last row is GL row `bottom`.
    const int bottom = height_ - top - count;
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (static_cast<size_t>(stride) == rowBytes) {
        glReadPixels(0, bottom, width_, count, GL_RGBA, GL_UNSIGNED_BYTE, data);
        // Rows arrive bottom up; pictures run top down.
        std::vector<unsigned char> spare(rowBytes);
        for (int y = 0, z = count - 1; y < z; ++y, --z) {
            unsigned char* a = data + static_cast<size_t>(y) * stride;
            unsigned char* b = data + static_cast<size_t>(z) * stride;
            std::memcpy(spare.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, spare.data(), rowBytes);
        }
    } else {
        for (int y = 0; y < count; ++y)
            glReadPixels(0, bottom + count - 1 - y, width_, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         data + static_cast<size_t>(y) * stride);
    }
    for (int y = 0; y < count; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint8_t p[4];
            std::memcpy(p, &row[x], 4);  // the bytes R, G, B, A
            const uint32_t a = p[3];
            // cairo keeps colours premultiplied by alpha.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
}

std::shared_ptr<Image> GLDrawable::snapshot() const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Read straight into the picture and turned in place: no second copy on the way.
    cairo_surface_flush(s);
    readRows(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), 0, height_);
    cairo_surface_mark_dirty(s);
    return Image::fromSurface(s);
}

void GLDrawable::drawInto(GraphicsContext& context, const Rect& rect) const {
    if (width_ <= 0 || height_ <= 0 || rect.isEmpty()) return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    cairo_scale(cr, rect.width() / width_, rect.height() / height_);
    const bool exact = mapsPixelForPixel(cr);
    cairo_restore(cr);
    if (!exact) {
        // Scaled or turned: sampled from the whole picture, so no seam shows between bands.
        if (auto picture = snapshot()) context.drawImage(*picture, rect);
        return;
    }
    // Pixel for pixel: a band of rows at a time lands exactly where the whole picture would.
    const float rowHeight = rect.height() / height_;
    std::shared_ptr<Image> band;
    for (int top = 0; top < height_; top += kBandRows) {
        const int count = std::min(kBandRows, height_ - top);
        if (!band || band->pixelHeight() != count) {
            band = Image::fromSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, count));
            if (!band) return;
        }
        cairo_surface_t* s = band->surface();
        cairo_surface_flush(s);
        readRows(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), top, count);
        cairo_surface_mark_dirty(s);
        context.drawImage(*band, Rect(rect.minX(), rect.minY() + top * rowHeight, rect.width(), count * rowHeight));
    }
}

}  // namespace kit
