/*
 * Turns the engine's lost-data reports into blocking map requests run on one worker thread.
 * lostDataHandler wraps a batch of records into a task and offers it through tryDownloadTask. The
 * offer fills a single slot guarded by lostDataLock and wakes the thread through downloadMutex_
 * and downloadLock. The thread runs one task at a time with the meta or tile request, whose end
 * callbacks reach the running task's delegate, and then empties the slot and counts the download.
 * MapDownloadTaskForwarder lets its owner cut off the callbacks under a mutex.
 */
#include "mapdata/qx_map_download_service.h"

#include <cstdio>
#include <exception>

#include "mapdata/map_meta_request.h"
#include "mapdata/map_tile_request.h"

// With a null pointer or no records the members keep their defaults. Records {7,0,0},{7,10,20}
// give a meta task for region 7 with the single piece (0,0), and the rest is ignored.
qxLostData::qxLostData(const _qx_lostdata* records, int count) {
    if (!records || count < 1) return;
    rid = records[0].region_id;
    if (records[0].offset == 0 && records[0].length == 0) {
        type = kTypeMeta;
        offLengthArray.emplace_back(0, 0);
        return;
    }
    type = kTypeRanges;
    // Records of other regions are left for a later offer.
    for (int i = 0; i < count && records[i].region_id == rid; ++i)
        offLengthArray.emplace_back(records[i].offset, records[i].length);
}

std::shared_ptr<qxLostData> qxLostData::createQXLostDataWith(const _qx_lostdata* records, int count) {
    return std::make_shared<qxLostData>(records, count);
}

MapDownloadTaskForwarder::MapDownloadTaskForwarder(std::function<void()> success,
                                                   std::function<void()> failed)
    : success_(std::move(success)), failed_(std::move(failed)) {}

void MapDownloadTaskForwarder::doDownloadSuccess() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (success_) success_();
}

void MapDownloadTaskForwarder::doDownloadFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) failed_();
}

// Because of the mutex, detach waits for a callback already running, and afterwards late callbacks
// do nothing.
void MapDownloadTaskForwarder::detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    success_ = nullptr;
    failed_ = nullptr;
}

qxMapDownloadTask::qxMapDownloadTask(std::shared_ptr<qxLostData> lostData,
                                     std::shared_ptr<MapDownloadTaskDelegate> d)
    : lostdata(std::move(lostData)), delegate(std::move(d)) {}

void qxMapDownloadTask::doDownloadSuccess() {
    if (delegate) delegate->doDownloadSuccess();
}

void qxMapDownloadTask::doDownloadFailed() {
    if (delegate) delegate->doDownloadFailed();
}

qxMapDownloadService::qxMapDownloadService(MapDataContext context)
    : log([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }) {
    mapMetaRequest = std::make_unique<MapMetaRequest>(
        context, alive_, [this](int code, int status) { endMetaRequest(code, status); });
    mapTileRequest = std::make_unique<MapTileRequest>(
        context, alive_, [this](int code, int status) { endTileRequest(code, status); },
        [this](int length, int code) { didReceiveTileDataLength(length, code); });
}

qxMapDownloadService::~qxMapDownloadService() {
    stopThread();
    thread_.join();
}

void qxMapDownloadService::startThread() {
    // A second start does nothing while the thread is joinable.
    if (thread_.joinable()) return;
    thread_ = kit::NamedThread("map download", [this] { runDownloadThread(); });
}

bool qxMapDownloadService::tryDownloadTask(std::shared_ptr<qxMapDownloadTask> offered) {
    // While the worker holds the slot for a running task, the offer is refused at once instead of
    // blocking the reporting thread. A task offered but not yet taken is overwritten by the next
    // offer.
    std::unique_lock<std::mutex> busy(lostDataLock, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    task = std::move(offered);
    // Offering null empties the slot.
    hasTask_ = task != nullptr;
    {
        std::lock_guard<std::mutex> wake(downloadMutex_);
        downloadLock.notify_one();
    }
    return true;
}

void qxMapDownloadService::stopThread() {
    // stop is set before the notify under downloadMutex_, so a thread about to wait either sees it
    // or is woken.
    stop = 1;
    std::lock_guard<std::mutex> wake(downloadMutex_);
    downloadLock.notify_all();
}

bool qxMapDownloadService::hasWaitingTask() const { return hasTask_; }

void qxMapDownloadService::runDownloadThread() {
    while (stop == 0) {
        {
            // The offer fills the slot (and hasTask_) before it signals under downloadMutex_,
            // so a task offered just before this wait is seen here and no wake-up is lost.
            std::unique_lock<std::mutex> wait(downloadMutex_);
            // After a spurious wake-up with no task, the slot check below finds nothing and loops
            // without counting.
            if (!hasTask_ && stop == 0) downloadLock.wait(wait);
        }
        {
            std::lock_guard<std::mutex> slot(lostDataLock);
            if (!task) continue;
            running_ = task;
            // Failures are logged, including a throw from sendSynchronousRequest when no answer
            // came, and the slot is still emptied, so one bad task does not end the thread.
            try {
                runTask(running_);
            } catch (const std::exception& e) {
                if (log) log(e.what());
            } catch (...) {
                if (log) log("unknown exception in the map download");
            }
            running_.reset();
            task.reset();
            hasTask_ = false;
        }
        // Counted once the slot is open again, so whoever waits for the count can offer at once.
        downloadsDone_.fetch_add(1);
        // Runs on the worker thread.
        if (onDownloadDone) onDownloadDone();
    }
}

void qxMapDownloadService::runTask(const std::shared_ptr<qxMapDownloadTask>& current) {
    const std::shared_ptr<qxLostData>& lost = current->lostdata;
    if (!lost) return;
    if (lost->type == qxLostData::kTypeRanges) {
        // The ranges are copied into the tile request before it builds its parameters in the send.
        mapTileRequest->offLenArray.assign(lost->offLengthArray.begin(), lost->offLengthArray.end());
        mapTileRequest->sendSynchronousRequest(lost->rid);
    } else {
        mapMetaRequest->sendSynchronousRequest(lost->rid);
    }
}

void qxMapDownloadService::endMetaRequest(int responseCode, int netStateCode) {
    // Meta and tile answers follow the same success rule.
    endTileRequest(responseCode, netStateCode);
}

void qxMapDownloadService::endTileRequest(int responseCode, int netStateCode) {
    // An end callback arriving with no task running is ignored.
    if (!running_) return;
    // Codes of the 500s inside a 200 are the server failing, not an answer about the data:
    // redrawing at once would ask again at once, so they wait for the retry like HTTP errors.
    if (netStateCode == 200 && responseCode < 500)
        running_->doDownloadSuccess();
    else
        running_->doDownloadFailed();
}

void qxMapDownloadService::didReceiveTileDataLength(int, int) {}

std::function<void(const _qx_lostdata*, int)> qxMapDownloadService::lostDataHandler(
    std::shared_ptr<MapDownloadTaskDelegate> delegate) {
    // The delegate is held by shared pointer for as long as the handler lives; the service itself
    // is captured by raw pointer.
    return [this, delegate](const _qx_lostdata* records, int count) {
        // An empty report creates no task.
        if (!records || count < 1) return;
        tryDownloadTask(std::make_shared<qxMapDownloadTask>(
            qxLostData::createQXLostDataWith(records, count), delegate));
    };
}
