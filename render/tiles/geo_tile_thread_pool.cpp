#include "render/tiles/geo_tile_thread_pool.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "kit/base/pages.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/qx_tile_info.h"

namespace {

constexpr std::chrono::seconds kIdleBeforeDiscard{1};

}  // namespace

GeoTileThreadPool::GeoTileThreadPool(GeoMapView& mapView,
                                     const std::filesystem::path& cachesFolder)
    : mapView_(mapView),
      requestTiles_(static_cast<size_t>(std::max(TILE_THREAD_COUNT, 0))),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    if (!cachesFolder.empty()) {
        tileCache_ = std::make_unique<GeoTileCache>(cachesFolder, [this] { waitOnReading(); });
    }
}

GeoTileThreadPool::~GeoTileThreadPool() {
    GeoLogger::debug("TileThreadPool dealloc");
    stopAllThreads();
    alive_->store(false);
    if (timer_) timer_->invalidate();
    tileCache_.reset();
}

void GeoTileThreadPool::startAllThreads() {
    if (!threads_.empty()) return;
    stop_ = false;
    awake_ = static_cast<int>(requestTiles_.size());
    for (int32_t i = 0; i < static_cast<int32_t>(requestTiles_.size()); ++i) {
        threads_.emplace_back("tile render " + std::to_string(i), [this, i] {
            runThread(i);
            --awake_;  // a thread that ended waits for nothing either
        });
    }
}

void GeoTileThreadPool::stopAllThreads() {
    stop_ = true;
    // Each waiter checks stop under its mutex before waiting, so a notify under the same mutex
    // cannot be lost.
    const std::pair<std::mutex*, std::condition_variable*> waits[] = {
        {&queueMutex_, &queueCond_}, {&slotMutex_, &slotCond_}, {&renderMutex_, &renderCond_}};
    for (const auto& [mutex, cond] : waits) {
        std::lock_guard<std::mutex> lock(*mutex);
        cond->notify_all();
    }
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void GeoTileThreadPool::addRequestTiles(std::vector<GeoTile> tiles) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    lastAsked_ = tiles;
    storedSinceAsked_.clear();
    tilesWaitForLoading_ = std::move(tiles);
    wakeOne(queueSleepers_, queueWakes_, queueCond_);
}

void GeoTileThreadPool::fallAsleep(int& sleepers) {
    ++sleepers;
    --awake_;
}

void GeoTileThreadPool::wokeUp(int& sleepers, int& wakes) {
    if (wakes > 0) {
        --wakes;  // counted awake by the notify
    } else {
        --sleepers;  // woken by stop or spuriously
        ++awake_;
    }
}

void GeoTileThreadPool::wakeOne(int& sleepers, int& wakes, std::condition_variable& cond) {
    if (sleepers > 0) {
        --sleepers;
        ++wakes;
        ++awake_;
    }
    cond.notify_one();
}

std::vector<GeoTile> GeoTileThreadPool::queuedTiles() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return tilesWaitForLoading_;
}

size_t GeoTileThreadPool::tilesInProgress() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return tilesWaitForLoading_.size() + tilesTaken_;
}

GeoXYZ GeoTileThreadPool::engineTileOf(const GeoXYZ& v) {
    const int64_t n = int64_t{1} << std::max(v.z - 1, 0);
    const int64_t ex = (v.x + n) % (2 * n);
    const int64_t ey = n - 1 - v.y;
    return {static_cast<int32_t>(ex), static_cast<int32_t>(ey), v.z};
}

void GeoTileThreadPool::addTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, GLuint texRef,
                                    const GeoTile& tile,
                                    const std::vector<std::shared_ptr<qxBuilding>>& buildings) {
    storeTileInfo(qxTileInfo::qxTileInfoWithLabel(std::move(labels), texRef), tile, buildings);
}

void GeoTileThreadPool::addTileInfo(std::vector<std::shared_ptr<qxLabel>> labels,
                                    std::unique_ptr<uint16_t[]> pixels, int32_t side,
                                    const GeoTile& tile,
                                    const std::vector<std::shared_ptr<qxBuilding>>& buildings) {
    storeTileInfo(std::make_shared<qxTileInfo>(std::move(labels), std::move(pixels), side), tile,
                  buildings);
}

void GeoTileThreadPool::storeTileInfo(std::shared_ptr<qxTileInfo> info, const GeoTile& tile,
                                      const std::vector<std::shared_ptr<qxBuilding>>& buildings) {
    info->addBuildings(buildings, tile);
    mapView_.tileInfos->setObject(info, tile.copy());
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (std::find(lastAsked_.begin(), lastAsked_.end(), tile) != lastAsked_.end() &&
            !storedSinceAsked(tile, lock))
            storedSinceAsked_.push_back(tile.copy());
    }
    tilesStored_.fetch_add(1);
    refreshMap();
}

bool GeoTileThreadPool::storedSinceAsked(const GeoTile& tile) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return storedSinceAsked(tile, lock);
}

bool GeoTileThreadPool::storedSinceAsked(const GeoTile& tile, const std::lock_guard<std::mutex>&) {
    return std::find(storedSinceAsked_.begin(), storedSinceAsked_.end(), tile) !=
           storedSinceAsked_.end();
}

GLuint GeoTileThreadPool::getTileTexRefWithBuf(const uint16_t* buf, int32_t size) {
    return GeoImageUtil::tileTexture(buf, size);
}

void GeoTileThreadPool::givePixelsBack(std::unique_ptr<uint16_t[]> pixels, int32_t side) {
    if (!pixels || side != tileSide_.load()) return;
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (sparePixels_.size() < requestTiles_.size()) sparePixels_.push_back(std::move(pixels));
}

std::unique_ptr<uint16_t[]> GeoTileThreadPool::takePixels() {
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (sparePixels_.empty()) return nullptr;
    auto pixels = std::move(sparePixels_.back());
    sparePixels_.pop_back();
    return pixels;
}

void GeoTileThreadPool::refreshMap() {
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    GeoMapView* view = &mapView_;
    kit::RunLoop::main().post([alive, view] {
        auto a = alive.lock();
        if (a && a->load()) view->refreshMap();
    });
}

bool GeoTileThreadPool::clearImageCache() { return !tileCache_ || tileCache_->clearCache(); }

void GeoTileThreadPool::clearMemCache() {
    qx_clear_caches();
    qx_clear_render_results();
    {
        // The records go with the caches.
        std::lock_guard<std::mutex> lock(queueMutex_);
        storedSinceAsked_.clear();
    }
    std::lock_guard<std::mutex> lock(spareMutex_);
    sparePixels_.clear();
}

void GeoTileThreadPool::doDownloadSuccess() {
    downloadsSucceeded_.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // The whole last request again: the tiles whose offers the busy download dropped have
        // left the queue, and at start no frame comes to ask for them again.
        if (!lastAsked_.empty() && !stop_) tilesWaitForLoading_ = lastAsked_;
        // Every sleeper: a thread that last found data missing sleeps until a tile is drawn
        // once it has taken one more, so one woken alone may draw nothing.
        if (!tilesWaitForLoading_.empty() && !stop_) {
            while (queueSleepers_ > 0) wakeOne(queueSleepers_, queueWakes_, queueCond_);
        }
    }
    {
        // The data such a thread waited for may have arrived.
        std::lock_guard<std::mutex> lock(renderMutex_);
        while (renderSleepers_ > 0) wakeOne(renderSleepers_, renderWakes_, renderCond_);
    }
    refreshMap();
}

void GeoTileThreadPool::doDownloadFailed() {
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    GeoTileThreadPool* self = this;
    kit::RunLoop::main().post([alive, self] {
        auto a = alive.lock();
        if (!a || !a->load()) return;
        if (self->timer_) self->timer_->invalidate();
        self->timer_ = kit::Timer::schedule(15.0, false, [alive, self](kit::Timer&) {
            auto b = alive.lock();
            if (b && b->load()) self->refreshMap();
        });
    });
}

void GeoTileThreadPool::waitOnReading() {
    std::unique_lock<std::mutex> lock(slotMutex_);
    bool busy = false;
    for (const auto& s : requestTiles_) busy = busy || s.has_value();
    if (busy && !stop_) slotCond_.wait(lock);
}

void GeoTileThreadPool::runThread(int32_t i) {
    // The engine draws at its own tile size: the buffers follow it, whatever TILE_SIZE says.
    qx_render_context_init(nullptr, 8, false);
    const qx_render_context* rc = qx_render_context_get();
    tileSide_ = rc && rc->width > 0 && rc->width <= GeoImageUtil::kMaxTextureSide ? rc->width : 0;
    const size_t pixels = static_cast<size_t>(tileSide_) * static_cast<size_t>(tileSide_);
    std::vector<uint32_t> rgba(pixels);
    if (tileSide_ == 0 ||
        qx_render_context_init(reinterpret_cast<unsigned char*>(rgba.data()), 8, true) != 0) {
        GeoLogger::fatal(geoFormat("TileThreadPool runThread %d has no engine context", i));
        qx_render_context_destroy();
        return;
    }
    bool missing = false;
    bool bufferDiscarded = false;
    while (!stop_) {
        if (i > 0 && missing) {
            std::unique_lock<std::mutex> lock(renderMutex_);
            if (!stop_) {
                fallAsleep(renderSleepers_);
                renderCond_.wait(lock);
                wokeUp(renderSleepers_, renderWakes_);
            }
        }
        std::optional<GeoTile> tile;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            if (tilesWaitForLoading_.empty() && !stop_) {
                fallAsleep(queueSleepers_);
                // Idle for a while (the map has settled): the drawing buffer's megabyte goes back
                // to the system until the next tile; the engine paints every pixel of it for each
                // tile. Not at once: a pan asks again within moments and would fault it all in.
                if (!bufferDiscarded &&
                    !queueCond_.wait_for(lock, kIdleBeforeDiscard,
                                         [&] { return queueWakes_ > 0 || stop_; })) {
                    kit::discardPages(rgba.data(), rgba.size() * sizeof(uint32_t));
                    {
                        std::lock_guard<std::mutex> spares(spareMutex_);
                        for (auto& p : sparePixels_) kit::discardPages(p.get(), pixels * 2);
                    }
                    bufferDiscarded = true;
                    queueCond_.wait(lock);
                } else if (bufferDiscarded) {
                    queueCond_.wait(lock);
                }
                wokeUp(queueSleepers_, queueWakes_);
            }
            if (!tilesWaitForLoading_.empty()) {
                tile = std::move(tilesWaitForLoading_.front());
                tilesWaitForLoading_.erase(tilesWaitForLoading_.begin());
                ++tilesTaken_;
            }
        }
        if (!tile) continue;
        auto doneWithTile = [this] {
            std::lock_guard<std::mutex> lock(queueMutex_);
            --tilesTaken_;
        };
        if (stop_) {
            doneWithTile();
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(slotMutex_);
            bool taken = false;
            for (const auto& s : requestTiles_) taken = taken || (s && *s == *tile);
            if (taken) {
                doneWithTile();
                continue;
            }
            requestTiles_[static_cast<size_t>(i)] = tile->copy();
        }
        bufferDiscarded = false;
        const unsigned long downloadsBefore = downloadsSucceeded_.load();
        try {
            missing = renderTile(*tile, rgba.data(), missing);
        } catch (const std::exception& e) {
            GeoLogger::warn(geoFormat("TileThreadPool runThread e.name:%s,e.reason:%s",
                                      "std::exception", e.what()));
        }
        if (missing && downloadsSucceeded_.load() != downloadsBefore && !stop_) {
            // Data arrived during this pass, perhaps the very data this tile lacked: the queue
            // given again meanwhile skipped the tile while it sat in this thread's slot.
            std::lock_guard<std::mutex> lock(queueMutex_);
            tilesWaitForLoading_.insert(tilesWaitForLoading_.begin(), tile->copy());
            missing = false;
        }
        {
            std::lock_guard<std::mutex> lock(slotMutex_);
            requestTiles_[static_cast<size_t>(i)].reset();
            bool allEmpty = true;
            for (const auto& s : requestTiles_) allEmpty = allEmpty && !s.has_value();
            if (allEmpty) slotCond_.notify_all();
        }
        doneWithTile();
    }
    qx_render_context_destroy();
}

bool GeoTileThreadPool::renderTile(const GeoTile& tile, uint32_t* rgba, bool lastMissing) {
    {
        // A frame holds the drawing lock while it draws (the first one for the driver's shader
        // compiles too): rather than wait for it, a tile stored since the last request is taken
        // to be there still.
        std::unique_lock<std::recursive_mutex> lock(mapView_.drawingLock, std::defer_lock);
        if (mapView_.drawingFrame()) {
            lock.try_lock();
        } else {
            lock.lock();
        }
        if (lock.owns_lock() ? mapView_.tileInfos->containsKey(tile) : storedSinceAsked(tile))
            return lastMissing;
    }
    const GeoXYZ e = engineTileOf(tile.xyz());
    int labelCount = 0;
    _qx_label* labels = qx_render_tile(e.x, e.y, e.z, &labelCount);
    if (!labels && qx_get_error() != 0) {
        int count = 0;
        _qx_lostdata* lost = qx_get_lost_data_list(&count);
        if (lost && count >= 1 && lostDataHandler) {
            lostDataHandler(lost, std::min(count, static_cast<int>(QX_LOST_DATA_MAX)));
        }
        return true;
    }
    // Pixels of its own for the record: they wait in it until a frame makes its texture.
    std::unique_ptr<uint16_t[]> rgb565 = takePixels();
    if (!rgb565) {
        rgb565 = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(tileSide_) *
                                                            static_cast<size_t>(tileSide_));
    }
    GeoImageUtil::bmpbufToBmp565(rgba, tileSide_, tileSide_, rgb565.get());
    int buildingCount = 0;
    _qx_building* records = qx_get_tile_buildings(&buildingCount);
    auto buildings = qxBuilding::convertEngineBuildings(records, buildingCount);
    std::vector<std::shared_ptr<qxLabel>> converted;
    if (labelConverter) converted = labelConverter(labels, labelCount, tile.xyz());
    {
        std::lock_guard<std::recursive_mutex> lock(mapView_.drawingLock);
        // Drawn without the look above, and stored meanwhile: the stored record stays, so its
        // labels do not fade in a second time.
        if (mapView_.tileInfos->containsKey(tile)) {
            givePixelsBack(std::move(rgb565), tileSide_);
        } else {
            addTileInfo(std::move(converted), std::move(rgb565), tileSide_, tile, buildings);
        }
    }
    std::lock_guard<std::mutex> lock(renderMutex_);
    wakeOne(renderSleepers_, renderWakes_, renderCond_);
    return false;
}
