// The map view's operations for the tile engine adapter: zooms and their animation, centring,
// eased pans, stopping a motion, cache clearing and clearing the map.
#include <algorithm>
#include <cmath>

#include "kit/gl/gl_context.h"
#include "render/base/geo_config.h"
#include "render/view/geo_info_window.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_label_pass.h"

namespace {

// Seconds a zoom animation takes per level of distance.
constexpr double kSecondsPerLevel = 0.2;

}  // namespace

// Zoom requests end in zoomTo, which only records the target, speed, end time and centre in
// zoomingRecord and wakes the loop with resumeView. Nothing here advances that animation.
// panToPosition likewise fills easingRecord or moves at once. Camera and cache state is changed
// under the recursive drawingLock, so nested calls such as clearTileImageCache into
// clearTileImageMemoryCache can take it again. Move and zoom ends go out through
// executeEventListeners.
void GeoMapView::setZoomLevel(float level) {
    // Written in negated form so that NaN also throws.
    if (!(level >= static_cast<float>(MIN_ZOOMLEVEL) && level <= static_cast<float>(MAX_ZOOMLEVEL))) {
        throw GeoException("ZoomLevelOutOfRange", "Zoom level is out of range");
    }
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // The level is truncated to an integer before getQXZoomLevelByGeoLevel maps it.
    const int32_t k = getQXZoomLevelByGeoLevel(static_cast<int32_t>(level));
    if (centerXY && displaySize.x != 0 && displaySize.y != 0) {
        zoomViewTo(static_cast<float>(k), {displaySize.x * 0.5f, displaySize.y * 0.5f});
    } else {
        // Without a centre or a sized display there is nothing to zoom about, so only the level is
        // stored.
        zoomLevel = static_cast<float>(k);
    }
}

void GeoMapView::zoomIn() {
    // A request that arrives while a zoom runs is ignored.
    if (zooming) return;
    // Adding 0.95 before rounding reaches the next level up. 3.0 becomes 4 with a 0.2 second
    // animation, and 3.6 becomes 5.
    const float target = std::min(std::round(zoomLevel + 0.95f), static_cast<float>(MAX_ZOOMLEVEL));
    zoomTo(static_cast<int32_t>(target), {displaySize.x * 0.5f, displaySize.y * 0.5f},
           std::fabs(target - zoomLevel) * kSecondsPerLevel, nullptr);
}

void GeoMapView::zoomOut() {
    if (zooming) return;
    const float target = std::max(std::round(zoomLevel - 0.95f), static_cast<float>(MIN_ZOOMLEVEL));
    zoomTo(static_cast<int32_t>(target), {displaySize.x * 0.5f, displaySize.y * 0.5f},
           std::fabs(target - zoomLevel) * kSecondsPerLevel, nullptr);
}

void GeoMapView::zoomInAtPosition(const GeoPosition& position) {
    // The level is rounded and then raised by one. From 5.4 the target is 6, over 0.12 seconds.
    const float target = std::round(zoomLevel) + 1;
    zoomTo(static_cast<int32_t>(target), positionToScreenXYConv(position),
           std::fabs(target - zoomLevel) * kSecondsPerLevel, nullptr);
}

void GeoMapView::refreshMapToZoomLevel(int32_t level) {
    if (zooming) return;
    zoomTo(level, {displaySize.x * 0.5f, displaySize.y * 0.5f}, 0.5, nullptr);
}

void GeoMapView::zoomTo(int32_t level, GeoXYFloat center, double duration,
                        std::shared_ptr<GeoEventListener> listener) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // A NaN, infinite or negative duration becomes 0.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    // A zero-duration zoom is accepted only when it stays at the current level. Any other is
    // refused with a warning.
    if (static_cast<float>(level) != zoomLevel && duration == 0) {
        GeoLogger::warn("MapView zoomTo:center:duration:listener inZ!=_zoomLevel && duration==0");
        return;
    }
    zoomingRecord.digitalZooming = true;
    zoomingRecord.digitalZoomEndTime = now() + duration;
    // Speed is in levels per second. 4 to 6 over 0.4 seconds gives 5.
    zoomingRecord.speed = duration > 0 ? (level - static_cast<double>(zoomLevel)) / duration : 0;
    zoomingRecord.zoomToLevel = getQXZoomLevelByGeoLevel(level);
    zoomingRecord.zoomCenterXY = center;
    zoomingRecord.listener = std::move(listener);
    resumeView();
}

int32_t GeoMapView::calcZoomWithOffset(GeoXYFloat offset, GeoXYFloat leftTopLonLat,
                                       GeoXYFloat rightBottomLonLat) const {
    // The extent is measured in pixels at MAX_ZOOMLEVEL, and each level down halves it.
    const double r = GeoUtil::radsPerPixel(TILE_SIZE, static_cast<float>(MAX_ZOOMLEVEL));
    const double width = std::fabs(GeoUtil::lon2pix(leftTopLonLat.x, r) -
                                   GeoUtil::lon2pix(rightBottomLonLat.x, r));
    const double height =
        std::fabs(GeoUtil::lat2pix(leftTopLonLat.y, r, static_cast<float>(MAX_ZOOMLEVEL)) -
                  GeoUtil::lat2pix(rightBottomLonLat.y, r, static_cast<float>(MAX_ZOOMLEVEL)));
    // Offsets are truncated, non-finite ones count as 0, and each is taken from both sides of the
    // display.
    const double ox = std::isfinite(offset.x) ? std::trunc(offset.x) : 0;
    const double oy = std::isfinite(offset.y) ? std::trunc(offset.y) : 0;
    for (int32_t L = MAX_ZOOMLEVEL; L >= MIN_ZOOMLEVEL; --L) {
        const double f = std::pow(2.0, MAX_ZOOMLEVEL - L);
        // Returns the highest level at which the extent fits strictly. A width of 4000 on a
        // 1000-wide display fails at MAX-2, where it would exactly equal the space, and succeeds
        // at MAX-3.
        if (width < (displaySize.x - 2 * ox) * f && height < (displaySize.y - 2 * oy) * f) return L;
    }
    return MIN_ZOOMLEVEL;
}

int32_t GeoMapView::getScopeZoomLevelWithOffset(GeoXYFloat offset, GeoXYFloat leftTopLonLat,
                                                GeoXYFloat rightBottomLonLat) const {
    int32_t level = calcZoomWithOffset(offset, leftTopLonLat, rightBottomLonLat);
    // Level 9 is moved down to 8, which still fits the extent.
    if (level == 9) level = 8;
    if (level < 0) level = MIN_ZOOMLEVEL;
    return level;
}

void GeoMapView::centerOnPosition(const GeoPosition& position) {
    centerOnPosition(position, zoomLevel, nullptr);
}

void GeoMapView::centerOnPosition(const GeoPosition& position, float zoom, const void*) {
    if (!std::isfinite(zoom)) throw GeoException("ZoomLevelOutOfRange", "Zoom level is out of range");
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // The request uses the rounded level, but zoomLevel keeps the unrounded value passed in.
    const auto z = static_cast<int32_t>(std::lround(zoom));
    try {
        renderMap(GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(position, static_cast<float>(z)), z));
    } catch (const GeoException&) {
        // On failure the view loses its centre and the seed tile URLs of layer types 0 and 2, then
        // rethrows.
        clearMap();
        centerXY.reset();
        for (int32_t type : {0, 2}) {
            if (auto property = GeoMapLayerProperty::getInstance(type)) property->templateSeedTileUrl.clear();
        }
        resumeView();
        throw;
    }
    zoomLevel = zoom;
    executeEventListeners(kEventZoomEnd, zoomLevel);
    resumeView();
}

void GeoMapView::panToPosition(const std::optional<GeoPosition>& position, double duration,
                               std::shared_ptr<GeoEventListener> listener) {
    if (!position) return;
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (zoomingRecord.digitalZooming) {
        GeoLogger::warn(
            "MapView panToPosition:duration:listener can't execute panToPosition when digitalZooming");
        return;
    }
    if (!centerXY) return;
    resetEasingRecord();
    const GeoXYDouble s = GeoUtil::posToMercPix(*position, 13);
    // The current centre is scaled up to level 13, where the target was converted. With z at 11, c
    // is 4.
    const double c = std::pow(2.0, 13 - centerXYZ.z);
    const double h = c * centerXY->x - s.x;
    const double l = s.y - c * centerXY->y;
    const double o = std::sqrt(h * h + l * l);
    // An easing needs time to run in and a distance to cover; without either the move is done
    // at once.
    if (DECELERATE_RATE > 0 && duration > 0 && std::isfinite(duration) && o > 0) {
        EasingRecord& e = easingRecord;
        e.startMoveTime = now();
        e.direction = {static_cast<float>(h / o), static_cast<float>(l / o)};
        // The deceleration rate and start speed come from the duration and the distance o.
        e.decelerateRate = std::pow(e.MINIMUM_SPEED_RATIO, e.TIME_SCALE / duration);
        e.speed = e.CUTOFF_SPEED - o / e.TIME_SCALE * std::log(e.decelerateRate);
        e.listener = std::move(listener);
        e.targetPosition = *position;
        e.isPanning = true;
        resumeView();
        return;
    }
    // The instant path calls the listener's callback directly and ends the move here.
    moveViewX(static_cast<float>(h), static_cast<float>(l), 13);
    if (listener && listener->callback()) listener->callback()(this, *position);
    sendMoveEndMsgWithParam(*position);
}

void GeoMapView::stopCurrentAction() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // Only raises the flag. Nothing in this file acts on it.
    easingRecord.actionStop = true;
}

void GeoMapView::sendMoveEndMsgWithParam(const GeoPosition& position) {
    // Re-arms the MoveBegin event for the next drag.
    moveBeginMsgSent = false;
    executeEventListeners(kEventMoveEnd, position);
}

void GeoMapView::clearTileImageMemoryCache() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // Labels are cleared through labelLists, or through the callback when there is none.
    if (labelLists) {
        labelLists->clearPriorityLabels();
        labelLists->clearShownLabels();
    } else if (clearPriorityLabels) {
        clearPriorityLabels();
    }
    // Drawing is paused before tiles and textures are released.
    pauseView();
    // The pools delete their textures as they let them go.
    if (context_) context_->makeCurrent();
    if (tileInfos) tileInfos->removeAllObjects();
    releaseRetiredTiles();
    deleteSpareTileTextures();
    if (tileThreadPool) tileThreadPool->clearMemCache();
    if (textPool) textPool->removeAllObjects();
    GeoLogger::info("clear success");
}

void GeoMapView::clearTileImageCache() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    clearTileImageMemoryCache();
    // Clears the memory caches first, then the tile pool's image cache.
    if (tileThreadPool) tileThreadPool->clearImageCache();
}

void GeoMapView::clearMap() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (infoWindow) {
        // Detaches the info window from its pin before hiding it.
        infoWindow->setAssociatedPin(nullptr);
        infoWindow->setVisible(false);
    }
    for (const auto& overlay : overlays) {
        if (overlay) overlay->clear();
    }
    removeShapes();
}
