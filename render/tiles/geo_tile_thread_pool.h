// The tile render threads: they take the tiles the frame lacks from a shared queue, have the
// engine draw each one, turn the picture into RGB565 pixels and store one tile record in the map
// view under its drawing lock. They hold no GL context (each costs the software driver megabytes):
// the frame that first draws a record makes its texture.
#pragma once

#include <GLES/gl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/draw/qx_render.h"
#include "kit/runloop/named_thread.h"
#include "render/tiles/geo_tile.h"
#include "render/tiles/geo_tile_cache.h"
#include "render/overlays/qx_building.h"

class GeoMapView;
class qxLabel;
class qxTileInfo;

namespace kit {
class Timer;
}  // namespace kit

class GeoTileThreadPool {
public:
    // Engine label records of a view tile to label objects; without one tiles carry no labels.
    using LabelConverter = std::function<std::vector<std::shared_ptr<qxLabel>>(
        _qx_label* labels, int count, const GeoXYZ& xyz)>;
    // The on-demand downloader's offer of a task (dropped by it when busy). The pool reports
    // the outcome back through doDownloadSuccess / doDownloadFailed.
    using LostDataHandler = std::function<void(const _qx_lostdata* records, int count)>;

    // The tile disk cache lives under cachesFolder; none when it is empty.
    GeoTileThreadPool(GeoMapView& mapView, const std::filesystem::path& cachesFolder);
    // Stops, wakes and joins every thread before anything it holds goes.
    ~GeoTileThreadPool();
    GeoTileThreadPool(const GeoTileThreadPool&) = delete;
    GeoTileThreadPool& operator=(const GeoTileThreadPool&) = delete;

    void startAllThreads();
    // Sets stop, wakes every waiting thread and joins them.
    void stopAllThreads();
    // Replaces the queue (most wanted first) and wakes one thread.
    void addRequestTiles(std::vector<GeoTile> tiles);
    // Caller holds the map view's drawing lock. The record's texture is made (in the current
    // context) or its pixels (side x side RGB565) become one when it is first drawn.
    void addTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, GLuint texRef,
                     const GeoTile& tile, const std::vector<std::shared_ptr<qxBuilding>>& buildings);
    void addTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, std::unique_ptr<uint16_t[]> pixels,
                     int32_t side, const GeoTile& tile,
                     const std::vector<std::shared_ptr<qxBuilding>>& buildings);
    // The pixels of a record whose texture is made, for a later tile of the render threads
    // (kept only while fewer than one per thread wait, and only at their tile side).
    void givePixelsBack(std::unique_ptr<uint16_t[]> pixels, int32_t side);
    // A linear, clamped RGB565 texture of size x size pixels in the current context; 0 on failure.
    static GLuint getTileTexRefWithBuf(const uint16_t* buf, int32_t size);
    // Asks the map view, on the main loop and without waiting, to resume drawing.
    void refreshMap();
    // Empties the tile folder on disk; true when it is empty (or there is no disk cache).
    bool clearImageCache();
    void clearMemCache();
    // Data came in: the tiles last asked for are tried again at once (when nothing newer is
    // queued) rather than on the next frame's asking, which a region filled piece by piece
    // would wait for at every piece; the map is also asked to refresh.
    void doDownloadSuccess();
    void doDownloadFailed();

    // Engine tile address of a view tile: rows from the north, columns from the date line.
    static GeoXYZ engineTileOf(const GeoXYZ& view);

    LabelConverter labelConverter;
    LostDataHandler lostDataHandler;

    // Observation for callers and tests.
    std::vector<GeoTile> queuedTiles();
    unsigned long tilesStored() const { return tilesStored_.load(); }
    // Every thread waits for work and no wake-up is on its way: nothing happens until the next
    // frame or download (tests wait for this between frames).
    bool allThreadsWaiting() const { return awake_.load() == 0; }
    // Tiles queued or being drawn; none once the threads have done all they were given.
    size_t tilesInProgress();
    size_t threadCount() const { return threads_.size(); }
    GeoTileCache* tileCache() { return tileCache_.get(); }

private:
    void runThread(int32_t i);
    // One pass's work on a taken tile; true when the engine lacked data for it.
    bool renderTile(const GeoTile& tile, uint32_t* rgba, bool lastMissing);
    void storeTileInfo(std::shared_ptr<qxTileInfo> info, const GeoTile& tile,
                       const std::vector<std::shared_ptr<qxBuilding>>& buildings);
    // The tile was stored since the last request (a stand-in for the look in the records
    // while a frame holds the drawing lock).
    bool storedSinceAsked(const GeoTile& tile);
    bool storedSinceAsked(const GeoTile& tile, const std::lock_guard<std::mutex>& queueLock);
    void waitOnReading();
    // Bookkeeping of allThreadsWaiting around the waits for work; a thread a notify wakes counts
    // as awake from the notify on. Called under the wait's mutex.
    void fallAsleep(int& sleepers);
    void wokeUp(int& sleepers, int& wakes);
    void wakeOne(int& sleepers, int& wakes, std::condition_variable& cond);

    GeoMapView& mapView_;
    std::mutex queueMutex_;
    std::condition_variable queueCond_;  // tilesWaitForLoadingLock
    std::vector<GeoTile> tilesWaitForLoading_;
    std::vector<GeoTile> lastAsked_;  // the last frame's request (under queueMutex_)
    // Tiles of it stored since, each once (under queueMutex_).
    std::vector<GeoTile> storedSinceAsked_;
    std::mutex slotMutex_;
    std::condition_variable slotCond_;  // tilesReadingLock
    std::vector<std::optional<GeoTile>> requestTiles_;
    std::mutex renderMutex_;
    std::condition_variable renderCond_;  // renderLock
    std::atomic<bool> stop_{false};
    // Side of the engine's tile pictures (the same for every thread).
    std::atomic<int32_t> tileSide_{0};
    std::atomic<unsigned long> tilesStored_{0};
    std::atomic<unsigned long> downloadsSucceeded_{0};
    std::atomic<int> awake_{0};
    int queueSleepers_ = 0, queueWakes_ = 0;    // under queueMutex_
    int renderSleepers_ = 0, renderWakes_ = 0;  // under renderMutex_
    size_t tilesTaken_ = 0;  // taken from the queue and not yet done with (under queueMutex_)
    // Pixel buffers given back (under spareMutex_, taken inside queueMutex_ at most): a tile
    // reuses one instead of faulting in fresh memory that the frame then unmaps.
    std::mutex spareMutex_;
    std::vector<std::unique_ptr<uint16_t[]>> sparePixels_;
    std::unique_ptr<uint16_t[]> takePixels();
    std::shared_ptr<std::atomic<bool>> alive_;
    std::shared_ptr<kit::Timer> timer_;
    std::unique_ptr<GeoTileCache> tileCache_;
    std::vector<kit::NamedThread> threads_;
};
