// The map view's set-up, drawing surface and teardown.
#include <cmath>

#include "engine/draw/qx_style.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/gl/gl_drawable.h"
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
    initGLView(options);
    if (!context_) return;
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
    if (!kit::GLDisplay::shared()) {
        GeoLogger::fatal("MapView initGLView Failed to create ES context");
        return;
    }
    auto context = kit::GLContext::create();
    if (!context) {
        GeoLogger::fatal("MapView initGLView Failed to create ES context");
        return;
    }
    if (!context->makeCurrent()) {
        GeoLogger::fatal("MapView initGLView Failed to set ES context current");
        return;
    }
    context_ = std::move(context);
    g_scale = options.contentScale > 0 && std::isfinite(options.contentScale)
                  ? options.contentScale
                  : 1.0f;
    GeoLogger::info(geoFormat("MapView initGLView system ver:%s,g_scale:%f", "linux",
                              static_cast<double>(g_scale)));
    resumeHandler = [this] {
        if (displayLink_) displayLink_->setPaused(false);
    };
    useMultiSampling_ = true;
    setFramebuffer();
    glClearColor(1, 1, 1, 1);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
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
