#include "kit/gl/gl_display.h"

#include <EGL/eglext.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr int kLargeBlockBytes = 256 * 1024;
constexpr int kHeapTrimBytes = 32 * 1024 * 1024;

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& logHandler() {
    static std::function<void(const std::string&)> h;
    return h;
}

// A background load going on, and what waits for its end.
struct BackgroundLoad {
    std::mutex mutex;
    bool going = false;
    std::vector<std::function<void()>> waiting;
};

BackgroundLoad& backgroundLoad() {
    static BackgroundLoad load;
    return load;
}

template <class F>
F loadProc(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

}  // namespace

void setGLLogHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(logMutex());
    logHandler() = std::move(handler);
}

void glLog(const std::string& line) {
    std::function<void(const std::string&)> h;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        h = logHandler();
    }
    if (h) {
        h(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

bool extensionListHas(const char* list, const std::string& name) {
    if (!list || name.empty()) return false;
    const char* p = list;
    const size_t n = name.size();
    while (*p) {
        while (*p == ' ') ++p;
        const char* end = p;
        while (*end && *end != ' ') ++end;
        if (static_cast<size_t>(end - p) == n && std::memcmp(p, name.data(), n) == 0) return true;
        p = end;
    }
    return false;
}

GLDisplay* GLDisplay::shared() {
    static GLDisplay* instance = [] {
        auto* d = new GLDisplay();
        if (d->start()) return d;
        delete d;
        return static_cast<GLDisplay*>(nullptr);
    }();
    return instance;
}

NamedThread GLDisplay::loadInBackground(std::function<void()> then,
                                        std::function<void()> holdBack) {
    BackgroundLoad& load = backgroundLoad();
    {
        std::lock_guard<std::mutex> lock(load.mutex);
        load.going = true;
    }
    return NamedThread("gl display", [&load, then = std::move(then), holdBack = std::move(holdBack)] {
        if (holdBack) holdBack();
        shared();
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard<std::mutex> lock(load.mutex);
            load.going = false;
            waiting.swap(load.waiting);
        }
        for (auto& done : waiting) done();
        if (then) then();
    });
}

bool GLDisplay::whenLoaded(std::function<void()> done) {
    BackgroundLoad& load = backgroundLoad();
    std::lock_guard<std::mutex> lock(load.mutex);
    if (!load.going) return false;
    load.waiting.push_back(std::move(done));
    return true;
}

bool GLDisplay::hasGLExtension(const std::string& name) const {
    return extensionListHas(glExtensions_.c_str(), name);
}

bool GLDisplay::hasEGLExtension(const std::string& name) const {
    return extensionListHas(eglExtensions_.c_str(), name);
}

EGLContext GLDisplay::lendRootOnce() {
    if (root_ == EGL_NO_CONTEXT || rootLent_.exchange(true)) return EGL_NO_CONTEXT;
    return root_;
}

EGLDisplay GLDisplay::openOwnDisplay() {
    // Client extensions are asked of no display; a plain eglGetDisplay would look for X.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        loadProc<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!extensionListHas(client, "EGL_EXT_platform_base") || !getPlatformDisplay) {
        glLog("GL: EGL has no platform displays");
        return EGL_NO_DISPLAY;
    }
    // Mesa hands every caller asking for the same platform and native display one and the same
    // display, and the web engine opens the default surfaceless one for itself and terminates
    // it again, which would leave our contexts unusable. A device's display is asked for by no
    // one else: the first device that starts (hardware first; only the software one where
    // LIBGL_ALWAYS_SOFTWARE is set) is ours.
    if (extensionListHas(client, "EGL_EXT_platform_device") &&
        extensionListHas(client, "EGL_EXT_device_enumeration")) {
        auto queryDevices = loadProc<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
        constexpr EGLint kMaxDevices = 16;
        EGLDeviceEXT devices[kMaxDevices];
        EGLint count = 0;
        if (queryDevices && queryDevices(kMaxDevices, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                EGLint major = 0, minor = 0;
                if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
            }
        }
    }
    if (!extensionListHas(client, "EGL_MESA_platform_surfaceless")) {
        glLog("GL: EGL has no device or surfaceless platform");
        return EGL_NO_DISPLAY;
    }
    glLog("GL: no EGL device display; the surfaceless display is shared with the web engine");
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        glLog("GL: eglInitialize failed");
        return EGL_NO_DISPLAY;
    }
    return d;
}

bool GLDisplay::start() {
    // Textures, pixel buffers and screen-sized pictures come and go in blocks of hundreds of
    // kilobytes to megabytes once GL draws. By default the allocator raises its mapping
    // threshold after the first such block is freed and keeps the later ones in the heap, where
    // freed holes stay resident; a fixed threshold maps each on its own and gives it back on
    // free. The heap's top is still given back only in large steps, as by default: the
    // software driver's threads may glance at another context's freed command blocks, which
    // must stay mapped.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kHeapTrimBytes);
    display_ = openOwnDisplay();
    if (display_ == EGL_NO_DISPLAY) return false;
    if (const char* ext = eglQueryString(display_, EGL_EXTENSIONS)) eglExtensions_ = ext;
    if (!hasEGLExtension("EGL_KHR_surfaceless_context")) {
        glLog("GL: EGL cannot make a context current without a surface");
        eglTerminate(display_);
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display_);
        return false;
    }
    // No surface type: the surfaceless platform offers no window configs, and the default asks
    // for one.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                       EGL_SURFACE_TYPE,    0,
                                       EGL_RED_SIZE,        8,
                                       EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,       8,
                                       EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config_, 1, &count) || count < 1) {
        // Some drivers list ES contexts only for configs with no colour demands at all.
        const EGLint loose[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE, 0,
                               EGL_NONE};
        if (!eglChooseConfig(display_, loose, &config_, 1, &count) || count < 1) {
            glLog("GL: no ES 1 config");
            eglTerminate(display_);
            return false;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    root_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (root_ == EGL_NO_CONTEXT) {
        glLog("GL: no ES 1.1 context");
        eglTerminate(display_);
        return false;
    }
    // The root is current only for this look at what the driver offers.
    EGLContext previous = eglGetCurrentContext();
    EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, root_)) {
        glLog("GL: the root context cannot be made current");
        eglDestroyContext(display_, root_);
        eglTerminate(display_);
        return false;
    }
    if (const auto* ext = glGetString(GL_EXTENSIONS)) {
        glExtensions_ = reinterpret_cast<const char*>(ext);
    }
    if (const auto* r = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
    if (previous != EGL_NO_CONTEXT) {
        eglMakeCurrent(display_, previousDraw, previousRead, previous);
    } else {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

    if (hasGLExtension("GL_OES_framebuffer_object")) {
        fbo_.genFramebuffers = loadProc<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
        fbo_.deleteFramebuffers =
            loadProc<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");
        fbo_.bindFramebuffer = loadProc<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
        fbo_.genRenderbuffers = loadProc<PFNGLGENRENDERBUFFERSOESPROC>("glGenRenderbuffersOES");
        fbo_.deleteRenderbuffers =
            loadProc<PFNGLDELETERENDERBUFFERSOESPROC>("glDeleteRenderbuffersOES");
        fbo_.bindRenderbuffer = loadProc<PFNGLBINDRENDERBUFFEROESPROC>("glBindRenderbufferOES");
        fbo_.renderbufferStorage =
            loadProc<PFNGLRENDERBUFFERSTORAGEOESPROC>("glRenderbufferStorageOES");
        fbo_.framebufferRenderbuffer =
            loadProc<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>("glFramebufferRenderbufferOES");
        fbo_.framebufferTexture2D =
            loadProc<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES");
        fbo_.checkFramebufferStatus =
            loadProc<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
    }
    if (!fbo_.complete()) {
        glLog("GL: no framebuffer objects");
        fbo_ = GLFramebufferFunctions{};
    }
    // The multisample-and-resolve pair the map view would like; the drawable falls back to a
    // single sample without it.
    multisample_ = hasGLExtension("GL_APPLE_framebuffer_multisample");
    return true;
}

}  // namespace kit
