// The map view's set-up, drawing surface and teardown.
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "engine/draw/qx_style.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/gl/gl_drawable.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_info_window.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_label_pass.h"
#include "render/labels/qx_scale_view.h"
#include "render/tiles/qx_tile_info.h"

namespace {

constexpr int32_t kLabelBufLen = 131072;

void deleteTextureValue(const GLuint& tex) {
    if (tex != 0) glDeleteTextures(1, &tex);
}

float contentScaleOf(const GeoMapView::Options& options) {
    return options.contentScale > 0 && std::isfinite(options.contentScale) ? options.contentScale
                                                                            : 1.0f;
}

// A new context, current on the calling thread; null, with the reason in `why`, when none can be
// had.
std::unique_ptr<kit::GLContext> makeCurrentContext(const char*& why) {
    auto context = kit::GLContext::create();
    if (!context) {
        why = "MapView initGLView Failed to create ES context";
        return nullptr;
    }
    if (!context->makeCurrent()) {
        why = "MapView initGLView Failed to set ES context current";
        return nullptr;
    }
    return context;
}

// The GL state every frame of the view starts from.
void setViewGLState() {
    glClearColor(1, 1, 1, 1);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

}  // namespace

GeoMapView::GeoMapView(const kit::Rect& frame, const Options& options) : GeoMapView() {
    setFrame(frame);
    GeoLogger::debug("MapView initWidthFrame");
    initParams(options);
}

GeoMapView::~GeoMapView() {
    // Render threads first: they store into tileInfos and use the share group.
    tileThreadPool.reset();
    GeoLogger::debug("MapView dealloc");
    if (context_ && context_->makeCurrent()) {
        displayLink_.reset();
        drawnTiles.clear();
        if (tileInfos) tileInfos->removeAllObjects();
        releaseRetiredTiles();
        deleteSpareTileTextures();
        if (textPool) textPool->removeAllObjects();
        if (iconPool) iconPool->removeAllObjects();
        scaleView.reset();
        drawable_.reset();
        kit::GLContext::clearCurrent();
    }
    displayLink_.reset();
}

void GeoMapView::initParams(const Options& options) {
    GeoLogger::info("MapView initParams !(TARGET_IPHONE_SIMULATOR):TRUE");
    GeoConfig::printConfig();
    GeoUtil::initUtil();
    infoWindow = GeoInfoWindow::getInfoWindowInstance();
    iconPool = std::make_unique<GeoDictionary<GeoIcon, GLuint>>(108, deleteTextureValue);
    shapesPass = [this](double x, double y) { drawAllShapesAtX(x, y); };
    overlaysPass = [this](double x, double y) { return drawAllOverlaysAtX(x, y); };
    labelBuf.assign(kLabelBufLen, 0);
    configureMapLayer();
    // While the GL driver still loads on a thread of its own, everything but the GL set-up is
    // made now: the start's tile requests and drawing then go on beside the load. The set-up is
    // done on that thread once the driver is in, and the view takes it on the main loop.
    if (!startGLWhenLoaded(options)) {
        initGLView(options);
        if (!context_) return;
    }
    scaleView = std::make_shared<qxScaleView>();
    scaleView->setTopLeftXY({g_scale * 10.0, displaySize.y - g_scale * 100.0});
    // Render threads store records without a GL context: one they push out that has GL objects
    // waits for the next frame to release them in the view's context.
    tileInfos = std::make_unique<GeoDictionary<GeoTile, std::shared_ptr<qxTileInfo>>>(
        getMinTileCacheCount(), [this](const std::shared_ptr<qxTileInfo>& info) {
            if (info && info->holdsGLObjects()) retiredTiles_.push_back(info);
        });
    const int64_t area = static_cast<int64_t>(displaySize.x) * displaySize.y;
    textPool = std::make_unique<GeoDictionary<std::string, GLuint>>(
        static_cast<int32_t>(std::min<int64_t>(area / 2048, 1024)), deleteTextureValue);
    grid = qxGrid::qxGridWithW(displaySize.x, displaySize.y, 7);
    tileThreadPool = std::make_unique<GeoTileThreadPool>(*this, options.cachesFolder);
    labelLists = std::make_shared<qxLabelPass>(*this, qx_get_max_label_priority());
    labelLists->install();
    if (options.startThreads) tileThreadPool->startAllThreads();
}

void GeoMapView::initGLView(const Options& options) {
    GeoLogger::info("MapView initGLView");
    if (!makeContext()) return;
    prepareSurface(options);
    startGL();
}

bool GeoMapView::makeContext() {
    if (!kit::GLDisplay::shared()) {
        GeoLogger::fatal("MapView initGLView Failed to create ES context");
        return false;
    }
    const char* why = nullptr;
    auto context = makeCurrentContext(why);
    if (!context) {
        GeoLogger::fatal(why);
        return false;
    }
    context_ = std::move(context);
    return true;
}

void GeoMapView::prepareSurface(const Options& options) {
    g_scale = contentScaleOf(options);
    GeoLogger::info(geoFormat("MapView initGLView system ver:%s,g_scale:%f", "linux",
                              static_cast<double>(g_scale)));
    resumeHandler = [this] {
        if (displayLink_) displayLink_->setPaused(false);
    };
    useMultiSampling_ = true;
}

void GeoMapView::startGL() {
    setFramebuffer();
    setViewGLState();
}

// The view's GL as the driver's loading thread makes it, right after the driver is in: the
// context, the framebuffer (whose memory the driver clears) and the GL state, left current on
// no thread for the main thread to take.
struct GeoMapView::LoadedGL {
    std::mutex mutex;
    std::condition_variable madeCondition;
    bool made = false;  // GL or not: the loading thread has been
    std::unique_ptr<kit::GLContext> context;
    std::unique_ptr<kit::GLDrawable> drawable;
    const char* failure = nullptr;

    void make(int width, int height, bool multisample) {
        const char* why = nullptr;
        auto c = makeCurrentContext(why);
        std::unique_ptr<kit::GLDrawable> d;
        if (c) {
            d = kit::GLDrawable::create(width, height, {.depth = true, .multisample = multisample});
            setViewGLState();
            kit::GLContext::clearCurrent();
        }
        std::lock_guard<std::mutex> lock(mutex);
        context = std::move(c);
        drawable = std::move(d);
        failure = why;
        made = true;
        madeCondition.notify_all();
    }

    // Not taken (the view went first): the framebuffer is deleted in its own context.
    ~LoadedGL() {
        if (context && drawable && context->makeCurrent()) {
            drawable.reset();
            kit::GLContext::clearCurrent();
        }
    }
};

bool GeoMapView::startGLWhenLoaded(const Options& options) {
    auto loaded = std::make_shared<LoadedGL>();
    const kit::Rect b = bounds();
    const float scale = contentScaleOf(options);
    const int width = static_cast<int>(std::lround(b.size.width * scale));
    const int height = static_cast<int>(std::lround(b.size.height * scale));
    const bool started = kit::GLDisplay::whenLoaded(
        [this, loaded, width, height, alive = std::weak_ptr<int>(alive_)] {
            if (alive.expired()) return;
            loaded->make(width, height, true);
            kit::RunLoop::main().post([this, alive] {
                // A frame put off meanwhile is drawn now.
                if (alive.lock() && finishGLSetUp(false)) resumeView();
            });
        });
    if (!started) return false;
    GeoLogger::info("MapView initGLView while the GL driver loads");
    loadedGL_ = std::move(loaded);
    prepareSurface(options);
    configureTileGridWithWidth(width, height);
    return true;
}

bool GeoMapView::finishGLSetUp(bool wait) {
    if (!loadedGL_) return context_ != nullptr;
    {
        std::unique_lock<std::mutex> lock(loadedGL_->mutex);
        if (!loadedGL_->made && !wait) return false;
        loadedGL_->madeCondition.wait(lock, [&] { return loadedGL_->made; });
    }
    const std::shared_ptr<LoadedGL> loaded = std::move(loadedGL_);
    if (!loaded->context) {
        // A driver found missing leaves the view as one made without GL: a camera whose frames
        // draw nothing (its caches and threads stay; others hold on to them).
        GeoLogger::fatal(loaded->failure ? loaded->failure : "MapView initGLView Failed");
        return false;
    }
    context_ = std::move(loaded->context);
    context_->makeCurrent();
    drawable_ = std::move(loaded->drawable);
    if (drawable_) {
        framebufferWidth = drawable_->width();
        framebufferHeight = drawable_->height();
        configureTileGridWithWidth(framebufferWidth, framebufferHeight);
        // A size asked for since is made at the next frame.
        const kit::Rect b = bounds();
        if (std::lround(b.size.width * g_scale) != framebufferWidth ||
            std::lround(b.size.height * g_scale) != framebufferHeight)
            deleteFramebuffer();
    }
    setFramebuffer();
    return true;
}

void GeoMapView::releaseRetiredTiles() {
    if (retiredTiles_.empty() || !context_ || !context_->makeCurrent()) return;
    for (auto& info : retiredTiles_) {
        // Only a record nobody else holds may give its texture away.
        if (spareTileTextures_.size() < kSpareTileTextures && info.use_count() == 1) {
            if (const GLuint tex = info->takeTileTexture(); tex != 0)
                spareTileTextures_.emplace_back(tex, info->pixelSide());
        }
    }
    retiredTiles_.clear();
}

void GeoMapView::deleteSpareTileTextures() {
    if (spareTileTextures_.empty() || !context_ || !context_->makeCurrent()) return;
    for (const auto& [tex, side] : spareTileTextures_) glDeleteTextures(1, &tex);
    spareTileTextures_.clear();
}

GLuint GeoMapView::tileTextureOf(qxTileInfo& info) {
    if (info.texRef() != 0 || !info.hasPixels()) return info.texRef();
    GLuint spare = 0;
    for (auto it = spareTileTextures_.begin(); it != spareTileTextures_.end(); ++it) {
        if (it->second == info.pixelSide()) {
            spare = it->first;
            spareTileTextures_.erase(it);
            break;
        }
    }
    std::unique_ptr<uint16_t[]> used;
    const GLuint tex = info.textureForDrawing(spare, used);
    if (used && tileThreadPool) tileThreadPool->givePixelsBack(std::move(used), info.pixelSide());
    return tex;
}

void GeoMapView::createFramebuffer() {
    if (!context_ || drawable_) return;
    GeoLogger::info("MapView createFrameBuffer");
    context_->makeCurrent();
    const kit::Rect b = bounds();
    const int w = static_cast<int>(std::lround(b.size.width * g_scale));
    const int h = static_cast<int>(std::lround(b.size.height * g_scale));
    drawable_ = kit::GLDrawable::create(w, h, {.depth = true, .multisample = useMultiSampling_});
    if (!drawable_) {
        GeoLogger::warn(geoFormat("Failed to make complete framebuffer object %x", 0));
        return;
    }
    framebufferWidth = drawable_->width();
    framebufferHeight = drawable_->height();
    GeoLogger::info(geoFormat(
        "MapView createFrameBuffer framebufferWidth:%d,framebufferHeight:%d,layer.width:%f,"
        "layer.height:%f",
        framebufferWidth, framebufferHeight, static_cast<double>(b.size.width),
        static_cast<double>(b.size.height)));
    configureTileGridWithWidth(framebufferWidth, framebufferHeight);
}

void GeoMapView::setFramebuffer() {
    if (!context_) return;
    context_->makeCurrent();
    if (!drawable_) createFramebuffer();
    if (drawable_) drawable_->bind();
}

bool GeoMapView::presentFramebuffer() {
    if (!context_ || !drawable_) return false;
    context_->makeCurrent();
    // Presenting waits for the frame, as a swap would: a software driver otherwise queues frame
    // after frame and keeps the memory of each queued frame once it has grown that far.
    glFinish();
    return true;
}

void GeoMapView::deleteFramebuffer() {
    if (!context_) return;
    GeoLogger::info("MapView deleteFrameBuffer");
    context_->makeCurrent();
    drawable_.reset();
    framebufferWidth = framebufferHeight = 0;
}

void GeoMapView::setUseMultiSampling(bool on) {
    if (on == useMultiSampling_) return;
    pauseView();
    deleteFramebuffer();
    useMultiSampling_ = on;
    setFramebuffer();
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    resumeView();
}

void GeoMapView::layoutSubviews() {
    GeoLogger::info("MapView layoutSubviews");
    // A layout pass that keeps the size keeps the framebuffer, and with it the last picture
    // that captures read back.
    const kit::Rect b = bounds();
    if (drawable_ && std::lround(b.size.width * g_scale) == framebufferWidth &&
        std::lround(b.size.height * g_scale) == framebufferHeight)
        return;
    deleteFramebuffer();
}

int32_t GeoMapView::getMinTileCacheCount() const {
    const auto up = [](int32_t v) { return (std::max(v, 0) + 255) / 256; };
    return (up(displaySize.y) + 1) * (up(displaySize.x) + 1);
}

void GeoMapView::configureTileGridWithWidth(int32_t width, int32_t height) {
    configureCamera({width, height});
}

void GeoMapView::configureMapLayer() {
    for (auto& layer : mapLayers) {
        const int32_t type = layer->mapLayerProperty ? layer->mapLayerProperty->mapLayerType : 0;
        if (mapType < 0 || mapType > 2 || type < 0 || type > 2) {
            layer->visible = false;
            continue;
        }
        layer->visible = LAYER_VISIBILITY[mapType][type];
        if (layer->mapLayerProperty) layer->mapLayerProperty->format = LAYER_FORMAT[type];
    }
}

std::shared_ptr<kit::Image> GeoMapView::captureView() const {
    if (!context_ || !drawable_) return nullptr;
    context_->makeCurrent();
    return drawable_->snapshot();
}

bool GeoMapView::drawLastFrame(kit::GraphicsContext& context, const kit::Rect& rect) const {
    if (!context_ || !drawable_) return false;
    context_->makeCurrent();
    drawable_->drawInto(context, rect);
    return true;
}

uint32_t GeoMapView::pixelAt(int x, int y) const {
    if (!context_ || !drawable_) return 0;
    context_->makeCurrent();
    return drawable_->pixelAt(x, y);
}

void GeoMapView::startAnimation() {
    GeoLogger::debug(geoFormat("MapView startAnimation _animating:%d", animating() ? 1 : 0));
    if (displayLink_) return;
    displayLink_ = std::make_unique<kit::DisplayLink>([this](double) { drawFrame(); });
    displayLink_->setPaused(false);
}

void GeoMapView::stopAnimation() {
    GeoLogger::debug(geoFormat("MapView stopAnimation _animating:%d", animating() ? 1 : 0));
    if (!displayLink_) return;
    displayLink_->invalidate();
    displayLink_.reset();
}

void GeoMapView::pauseView() {
    if (displayLink_) displayLink_->setPaused(true);
}

bool GeoMapView::isPaused() const { return !displayLink_ || displayLink_->isPaused(); }

void GeoMapView::refreshMap() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    resumeView();
}
