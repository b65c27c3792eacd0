// The on-demand downloader: one thread fetching, one task at a time, the map data the render
// threads found missing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/qx_frame.h"
#include "kit/runloop/named_thread.h"
#include "mapdata/requests/download_map_request.h"
#include "mapdata/downloads/recent_map_data_asks.h"

class MapMetaRequest;
class MapTileRequest;

// What one download must fetch: the meta block of a region (type 0) or ranges of its file.
class qxLostData {
public:
    static constexpr int32_t kTypeMeta = 0;
    static constexpr int32_t kTypeRanges = 1;

    // From the engine's lost-data records (count at least 1): the first record's region only.
    qxLostData(const _qx_lostdata* records, int count);
    static std::shared_ptr<qxLostData> createQXLostDataWith(const _qx_lostdata* records, int count);

    int32_t type = kTypeMeta;
    int32_t rid = 0;
    std::vector<qxOffsetLength> offLengthArray;
};

// The observer of a download; its calls come on the download thread.
class MapDownloadTaskDelegate {
public:
    virtual ~MapDownloadTaskDelegate() = default;
    virtual void doDownloadSuccess() = 0;
    virtual void doDownloadFailed() = 0;
};

// A delegate made of two functions that can be cut off: after detach() returns, neither runs
// again, so the owner of what they reach may go away while a download is still running.
class MapDownloadTaskForwarder : public MapDownloadTaskDelegate {
public:
    MapDownloadTaskForwarder(std::function<void()> success, std::function<void()> failed);
    void doDownloadSuccess() override;
    void doDownloadFailed() override;
    void detach();

private:
    std::mutex mutex_;
    std::function<void()> success_, failed_;
};

class qxMapDownloadTask {
public:
    qxMapDownloadTask(std::shared_ptr<qxLostData> lostData,
                      std::shared_ptr<MapDownloadTaskDelegate> delegate);
    void doDownloadSuccess();
    void doDownloadFailed();

    std::shared_ptr<qxLostData> lostdata;
    std::shared_ptr<MapDownloadTaskDelegate> delegate;
};

class qxMapDownloadService {
public:
    explicit qxMapDownloadService(MapDataContext context);
    // Stops and joins a thread started with startThread().
    ~qxMapDownloadService();
    qxMapDownloadService(const qxMapDownloadService&) = delete;
    qxMapDownloadService& operator=(const qxMapDownloadService&) = delete;

    // The download thread's body; returns once stop is set.
    void runDownloadThread();
    // Starts runDownloadThread on the service's own thread (joined by the destructor).
    void startThread();
    // Puts the task into the slot (replacing one still waiting); false, dropping it, when a
    // download is running. Never waits. Pieces asked for within the last 15 s are left out: a
    // task of nothing else is answered as failed at once (its owner retries 15 s later).
    bool tryDownloadTask(std::shared_ptr<qxMapDownloadTask> task);
    // Sets stop, wakes a thread waiting for a task and cancels a blocking request in flight,
    // so the thread ends at once.
    void stopThread();

    void endMetaRequest(int responseCode, int netStateCode);
    void endTileRequest(int responseCode, int netStateCode);
    void didReceiveTileDataLength(int length, int responseCode);

    // For the render threads' lost-data seam: each call offers one task with this delegate.
    std::function<void(const _qx_lostdata* records, int count)> lostDataHandler(
        std::shared_ptr<MapDownloadTaskDelegate> delegate);

    // Observation for tests: downloads finished so far, and whether the slot holds a task
    // (waiting or being downloaded) or the outcome of one is being told.
    unsigned long downloadsDone() const { return downloadsDone_.load(); }
    bool hasWaitingTask() const;
    // Called on the download thread after each finished download (tests wait on it).
    std::function<void()> onDownloadDone;
    // Where the reasons of failed passes are written; standard error by default.
    std::function<void(const std::string& text)> log;

private:
    void runTask(const std::shared_ptr<qxMapDownloadTask>& task);
    void endPass(int responseCode, int netStateCode, bool delivered);

    MapDataContext context_;
    RecentMapDataAsks recentAsks_;
    std::mutex lostDataLock;
    std::mutex downloadMutex_;
    std::condition_variable downloadLock;
    std::shared_ptr<qxMapDownloadTask> task;
    std::atomic<bool> hasTask_{false};  // the slot is filled; read without lostDataLock
    std::atomic<int32_t> stop{0};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unique_ptr<MapMetaRequest> mapMetaRequest;
    std::unique_ptr<MapTileRequest> mapTileRequest;
    std::shared_ptr<qxMapDownloadTask> running_;  // the task of the download under way
    // How the download under way ended, told to its delegate once the slot is open again.
    enum class Outcome { None, Success, Failed };
    Outcome outcome_ = Outcome::None;
    std::atomic<bool> delivering_{false};  // an outcome is being told; counts as a task
    std::atomic<unsigned long> downloadsDone_{0};
    kit::NamedThread thread_;
};
