// The process-wide EGL display (a device's, drawn without surfaces), its root ES 1.1 context and
// the OES framebuffer entry points every GL user shares.
#pragma once

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <atomic>
#include <functional>
#include <string>

#include "kit/runloop/named_thread.h"

namespace kit {

// Framebuffer-object entry points of GL_OES_framebuffer_object. Mesa hands out stubs for any
// name asked of eglGetProcAddress, so they are only filled when the extension string names them.
struct GLFramebufferFunctions {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;

    bool complete() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
               deleteRenderbuffers && bindRenderbuffer && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }
};

class GLDisplay {
public:
    // The display, made on first use from any thread; null when EGL or an ES 1.1 context cannot
    // be had (no Mesa, no device or surfaceless platform). Never destroyed: the root context lives for the
    // process because GL names in process-wide pools belong to its share group.
    static GLDisplay* shared();
    // Starts making the display on a thread of its own: loading the driver takes a good part of
    // a start, and it can go on while the caller sets up everything else. shared() waits for it
    // where it is asked for before it is done. `then` runs on that thread once the driver is in
    // (another library to load: two loading at once wait for each other). The returned thread
    // joins when it goes. `holdBack`, when given, runs first on that thread: tests hold the load
    // back with it to see what happens while the driver is still loading.
    static NamedThread loadInBackground(std::function<void()> then = {},
                                        std::function<void()> holdBack = {});
    // While a load started by loadInBackground is going on, keeps `done` to run on its thread
    // once it is over (the display made, or found missing) and answers true; otherwise keeps
    // nothing and answers false. What GL users need can then be set up without waiting.
    static bool whenLoaded(std::function<void()> done);

    EGLDisplay display() const { return display_; }
    EGLConfig config() const { return config_; }
    // Every map-view and render-thread context shares with this one.
    EGLContext rootContext() const { return root_; }
    // The root context for the first context asked for (the map view's, in the program), once:
    // a context the driver makes costs megabytes, and the root would otherwise only stand by.
    // EGL_NO_CONTEXT after that; the root is never lent twice, so no borrower finds the state
    // another one left.
    EGLContext lendRootOnce();

    // GL_OES_framebuffer_object, filled only when the GL extension string offers it.
    const GLFramebufferFunctions& framebuffer() const { return fbo_; }
    bool hasFramebufferObjects() const { return fbo_.complete(); }
    // Whether a multisampled renderbuffer with a resolve step can be made (never on Mesa's ES 1.1).
    bool hasMultisampling() const { return multisample_; }
    bool hasGLExtension(const std::string& name) const;
    bool hasEGLExtension(const std::string& name) const;
    const std::string& renderer() const { return renderer_; }

    GLDisplay(const GLDisplay&) = delete;
    GLDisplay& operator=(const GLDisplay&) = delete;

private:
    GLDisplay() = default;
    bool start();
    // An initialized display that no other library in the process is handed.
    static EGLDisplay openOwnDisplay();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext root_ = EGL_NO_CONTEXT;
    std::atomic<bool> rootLent_{false};
    GLFramebufferFunctions fbo_;
    bool multisample_ = false;
    std::string glExtensions_;
    std::string eglExtensions_;
    std::string renderer_;
};

// Where kit/gl's few notices go (stderr unless a handler is set, e.g. by the renderer's logger).
void setGLLogHandler(std::function<void(const std::string&)> handler);
void glLog(const std::string& line);

// True when the space-separated extension list holds exactly this name.
bool extensionListHas(const char* list, const std::string& name);

}  // namespace kit
