/*
 * Keeps a folder of cached tile files, oldest first, and trims it to CACHE_SIZE files when the
 * background notification arrives. The constructor makes sure the folder exists and starts one
 * writer thread; that thread lists the folder once, sorts the names by last write time, publishes
 * them under writingMutex_ and sets scanned_. removeOldestTiles, clearCache and the name list
 * share that mutex. The destructor sets stopWriting_ and wakes the writer through writingLock_.
 */
#include "render/tiles/geo_tile_cache.h"

#include <algorithm>
#include <system_error>

#include "kit/base/paths.h"
#include "kit/runloop/notification_center.h"
#include "render/base/geo_config.h"

namespace fs = std::filesystem;

GeoTileCache::GeoTileCache(const fs::path& cachesFolder, WaitOnReading waitOnReading)
    : waitOnReading_(std::move(waitOnReading)) {
    cacheDir_ = cachesFolder / "cacheKovraMap";
    GeoLogger::debug("TileCache init _cacheDir:" + cacheDir_.string());
    // A CACHE_SIZE below 1 means no disk cache: the folder is emptied, the cache counts as already
    // scanned, and neither the observer nor the writer thread is set up.
    if (CACHE_SIZE < 1) {
        clearCache();
        scanned_ = true;
        return;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a symlink or a plain file at this path is removed
    // and replaced by a real folder. An error in the status call also reads as "not a directory".
    if (!fs::is_directory(fs::symlink_status(cacheDir_, ec))) {
        GeoLogger::warn("TileCache init cacheDir is not a directory");
        kit::removeRecursively(cacheDir_);
        kit::createDirectories(cacheDir_);
    }
    backgroundObserver_ = kit::NotificationCenter::defaultCenter().addObserver(
        kDidEnterBackgroundNotification, [this](const kit::Notification&) { removeOldestTiles(); });
    writingList_.reserve(200);
    GeoLogger::debug("TileCache init start writeTileThread");
    writer_ = kit::NamedThread("TileCacheWriter", [this] { writeTileThread(); });
}

GeoTileCache::~GeoTileCache() {
    GeoLogger::debug("TileCache dealloc");
    // The trim observer goes first. Stop is set under the mutex so the writer's wait predicate
    // cannot miss it, and the notify follows once the lock is released.
    backgroundObserver_.reset();
    {
        std::lock_guard<std::mutex> lock(writingMutex_);
        stopWriting_ = true;
    }
    writingLock_.notify_all();
    writer_.join();
}

void GeoTileCache::writeTileThread() {
    GeoLogger::info("TileCache writeTileThread start");
    struct Entry {
        fs::file_time_type time;
        std::string name;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    // A folder that cannot be opened still ends in an empty, scanned list. An error during
    // iteration ends the listing with the names found so far, and a file whose time cannot be read
    // is left out.
    fs::directory_iterator it(cacheDir_, ec);
    if (ec) {
        GeoLogger::warn("TileCache writeTileThread Error: " + ec.message());
    } else {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            std::error_code timeError;
            const auto time = fs::last_write_time(it->path(), timeError);
            if (timeError) continue;
            entries.push_back({time, it->path().filename().string()});
        }
    }
    // Ascending time puts the oldest files at the front, which is where removeOldestTiles deletes
    // from. Files with equal times keep their directory order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    {
        std::lock_guard<std::mutex> lock(writingMutex_);
        cacheTileFileNames_.clear();
        for (auto& e : entries) cacheTileFileNames_.push_back(std::move(e.name));
        scanned_ = true;
    }
    // This wakes callers blocked in waitUntilScanned.
    writingLock_.notify_all();
    GeoLogger::info("TileCache done with sorting");

    for (;;) {
        {
            std::lock_guard<std::mutex> lock(writingMutex_);
            if (stopWriting_) break;
        }
        // waitOnReading_ runs without writingMutex_ held, so the owner's wait never blocks trims
        // or clears.
        if (waitOnReading_) waitOnReading_();
        std::unique_lock<std::mutex> lock(writingMutex_);
        // Nothing is ever queued, so the thread parks here until it is told to stop.
        writingLock_.wait(lock, [this] { return stopWriting_ || !writingList_.empty(); });
        if (stopWriting_) break;
        writingList_.clear();
    }
    GeoLogger::info("TileCache writeTileThread break");
}

void GeoTileCache::waitUntilScanned() {
    std::unique_lock<std::mutex> lock(writingMutex_);
    // This also returns once the cache is stopping, so a caller cannot hang while the cache is
    // being destroyed.
    writingLock_.wait(lock, [this] { return scanned_ || stopWriting_; });
}

std::vector<std::string> GeoTileCache::cacheTileFileNames() {
    std::lock_guard<std::mutex> lock(writingMutex_);
    // The list is returned as a copy taken under the lock.
    return cacheTileFileNames_;
}

void GeoTileCache::removeOldestTiles() {
    GeoLogger::debug("TileCache removeOldestTiles");
    if (cacheDir_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(writingMutex_);
        const size_t keep = CACHE_SIZE > 0 ? static_cast<size_t>(CACHE_SIZE) : 0;
        // With 10 names and CACHE_SIZE 6, drop is 4, so the first (oldest) four are removed.
        // Before the scan has finished the list is empty and nothing is dropped.
        size_t drop = cacheTileFileNames_.size() > keep ? cacheTileFileNames_.size() - keep : 0;
        size_t dropped = 0;
        for (; dropped < drop; ++dropped) {
            const std::string& name = cacheTileFileNames_[dropped];
            // An empty name stops the trim early; only the names walked so far are erased from the
            // list.
            if (name.empty()) break;
            // Only plain names of this folder are deleted; a name with a separator or a
            // parent step could reach outside it.
            const fs::path file = fs::path(name);
            if (file.has_parent_path() || name == "." || name == "..") continue;
            std::error_code ec;
            fs::remove(cacheDir_ / file, ec);
        }
        // Skipped names are counted in dropped, so they leave the list even though their files
        // stay on disk.
        cacheTileFileNames_.erase(cacheTileFileNames_.begin(),
                                  cacheTileFileNames_.begin() + static_cast<long>(dropped));
    }
    GeoLogger::debug("TileCache removeOldestTiles done");
}

bool GeoTileCache::clearCache() {
    GeoLogger::debug("TileCache clearCache");
    // Holding the writer's lock keeps a trim from deleting files while the folder is replaced.
    std::lock_guard<std::mutex> lock(writingMutex_);
    bool cleared = true;
    if (!cacheDir_.empty()) {
        cleared = kit::removeRecursively(cacheDir_);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(cacheDir_, ec))) {
            GeoLogger::debug("TileCache clearCache cacheDir doesn't exist after clear");
            // The result is false when either the removal or the recreation fails. The name list
            // is emptied either way.
            cleared = kit::createDirectories(cacheDir_) && cleared;
        }
    }
    cacheTileFileNames_.clear();
    return cleared;
}
