// The tile cache folder on disk: made with the render threads, trimmed to CACHE_SIZE files when
// the application goes to the background, emptied on request. One writer thread scans it.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/runloop/named_thread.h"

class GeoTileCache {
public:
    // The notice the cache trims itself on.
    static constexpr const char* kDidEnterBackgroundNotification =
        "ApplicationDidEnterBackgroundNotification";

    // Before it touches the disk the writer waits for a quiet moment: the owner's function
    // waits (once each) until no render slot is busy, no touch and no pan go on. The owner
    // must make that function return when it tears the render threads down, before it destroys
    // the cache (signalling the slot, touching and moving conditions once is enough).
    using WaitOnReading = std::function<void()>;

    // cacheDir = cachesFolder / "cacheKovraMap".
    GeoTileCache(const std::filesystem::path& cachesFolder, WaitOnReading waitOnReading);
    // Stops the writer and joins it.
    ~GeoTileCache();
    GeoTileCache(const GeoTileCache&) = delete;
    GeoTileCache& operator=(const GeoTileCache&) = delete;

    // Deletes the oldest files until at most CACHE_SIZE are left.
    void removeOldestTiles();
    // Deletes and recreates the folder, under the writer's lock; true when the folder is there
    // and empty afterwards.
    bool clearCache();

    const std::filesystem::path& cacheDir() const { return cacheDir_; }
    // Blocks until the writer has listed the folder (tests, and callers that trim at once).
    void waitUntilScanned();
    std::vector<std::string> cacheTileFileNames();

private:
    void writeTileThread();

    std::filesystem::path cacheDir_;
    WaitOnReading waitOnReading_;
    std::mutex writingMutex_;
    std::condition_variable writingLock_;
    bool stopWriting_ = false;
    bool scanned_ = false;
    std::vector<std::string> writingList_;
    std::vector<std::string> cacheTileFileNames_;
    std::shared_ptr<void> backgroundObserver_;
    kit::NamedThread writer_;
};
