// A current GL context with a drawable for render tests; skips where EGL cannot start.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/gl/gl_drawable.h"
#include "tests/support/gl_required.h"

class RenderGLTest : public ::testing::Test {
protected:
    // With no display or no framebuffer-object support the test is skipped or failed. Otherwise a
    // context is made current and a 64 × 64 drawable is bound, with an orthographic projection
    // whose top-left is (0, 0).
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        context = kit::GLContext::create();
        ASSERT_TRUE(context && context->makeCurrent());
        drawable = kit::GLDrawable::create(64, 64);
        ASSERT_TRUE(drawable);
        drawable->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, 64, 64, 0, -1, 1);  // screen pixels, y downwards
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        // The drawable goes first, while its context still exists. The thread's current context is
        // then released.
        drawable.reset();
        context.reset();
        kit::GLContext::releaseThread();
    }
    // Draws a texture over a rectangle of the drawable.
    static void drawQuad(GLuint texture, float x0, float y0, float x1, float y1, float s = 1,
                         float t = 1) {
        // The corners run in triangle-strip order: top-left, top-right, bottom-left, bottom-right.
        // s and t scale the texture coordinates so that only part of a texture can be drawn.
        const GLfloat v[] = {x0, y0, x1, y0, x0, y1, x1, y1};
        const GLfloat c[] = {0, 0, s, 0, 0, t, s, t};
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, v);
        glTexCoordPointer(2, GL_FLOAT, 0, c);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Client arrays and texturing are switched off again so they do not affect later drawing.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    static GLuint newTexture() {
        // Nearest filtering keeps sampled texels at their exact colours. No image is uploaded
        // here, and the texture is left bound for the caller to fill.
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }

    std::unique_ptr<kit::GLContext> context;
    std::unique_ptr<kit::GLDrawable> drawable;
};
