#include "kit/gl/gl_context.h"

#include <GLES/gl.h>

#include "kit/gl/gl_display.h"

namespace kit {

std::unique_ptr<GLContext> GLContext::create() {
    GLDisplay* d = GLDisplay::shared();
    if (!d) return nullptr;
    if (EGLContext root = d->lendRootOnce(); root != EGL_NO_CONTEXT)
        return std::unique_ptr<GLContext>(new GLContext(root, false));
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext c = eglCreateContext(d->display(), d->config(), d->rootContext(), attributes);
    if (c == EGL_NO_CONTEXT) return nullptr;
    return std::unique_ptr<GLContext>(new GLContext(c, true));
}

GLContext::~GLContext() {
    GLDisplay* d = GLDisplay::shared();
    if (!d) return;
    if (eglGetCurrentContext() == context_) clearCurrent();
    // The root stays: the names of process-wide pools live in its share group. A context still
    // current on another thread is destroyed when that thread lets it go.
    if (owned_) eglDestroyContext(d->display(), context_);
}

bool GLContext::makeCurrent() {
    GLDisplay* d = GLDisplay::shared();
    if (!d) return false;
    return eglMakeCurrent(d->display(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

bool GLContext::isCurrent() const { return eglGetCurrentContext() == context_; }

void GLContext::clearCurrent() {
    GLDisplay* d = GLDisplay::shared();
    if (!d) return;
    eglMakeCurrent(d->display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void GLContext::finishUploads() {
    // A fence would let the thread go on before the driver is done; the render threads have
    // nothing else to do meanwhile, so waiting for all of it is the same and simpler.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) glFinish();
}

void GLContext::releaseThread() {
    if (!GLDisplay::shared()) return;
    clearCurrent();
    eglReleaseThread();
}

GLThreadScope::GLThreadScope(GLContext* context) {
    ok_ = context && context->makeCurrent();
}

GLThreadScope::~GLThreadScope() { GLContext::releaseThread(); }

}  // namespace kit
