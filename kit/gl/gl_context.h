// An ES 1.1 context in the root share group, made current without a surface on one thread.
#pragma once

#include <EGL/egl.h>

#include <memory>

namespace kit {

class GLContext {
public:
    // A context sharing GL names with the root context (the first one asked for is the root
    // itself); null when there is no display.
    static std::unique_ptr<GLContext> create();

    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Binds the context to the calling thread (no surface: drawing goes to framebuffer objects).
    bool makeCurrent();
    bool isCurrent() const;
    // Unbinds whatever context the calling thread holds.
    static void clearCurrent();

    // After uploads on a render thread: the textures are complete before another context of the
    // share group draws with them.
    static void finishUploads();

    // At the end of a thread that used GL: unbinds its context and frees EGL's per-thread state.
    static void releaseThread();

    EGLContext handle() const { return context_; }

private:
    GLContext(EGLContext context, bool owned) : context_(context), owned_(owned) {}
    EGLContext context_;
    bool owned_;
};

// Holds a context current for a scope on the calling thread and calls releaseThread at its end;
// the form render threads use around their whole body.
class GLThreadScope {
public:
    explicit GLThreadScope(GLContext* context);
    ~GLThreadScope();
    GLThreadScope(const GLThreadScope&) = delete;
    GLThreadScope& operator=(const GLThreadScope&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace kit
