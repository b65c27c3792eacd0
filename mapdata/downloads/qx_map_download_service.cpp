#include "mapdata/downloads/qx_map_download_service.h"

#include <cstdio>
#include <exception>

#include "kit/base/verbose.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/light_weight_http_connect.h"
#include "mapdata/requests/map_meta_request.h"
#include "mapdata/requests/map_tile_request.h"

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
    : log([](const std::string& text) {
          // Said only with --verbose: a map server out of reach is no news on a computer.
          kit::note("map download: " + (text == NotHTTPURLResponse().what() ? "no answer from the map server" : text));
      }),
      context_(std::move(context)) {
    if (!context_.blockingSends) context_.blockingSends = std::make_shared<kit::HttpSendCanceller>();
    mapMetaRequest = std::make_unique<MapMetaRequest>(
        context_, alive_, [this](int code, int status) { endMetaRequest(code, status); });
    mapTileRequest = std::make_unique<MapTileRequest>(
        context_, alive_, [this](int code, int status) { endTileRequest(code, status); },
        [this](int length, int code) { didReceiveTileDataLength(length, code); });
}

qxMapDownloadService::~qxMapDownloadService() {
    stopThread();
    thread_.join();
}

void qxMapDownloadService::startThread() {
    if (thread_.joinable()) return;
    thread_ = kit::NamedThread("map download", [this] { runDownloadThread(); });
}

bool qxMapDownloadService::tryDownloadTask(std::shared_ptr<qxMapDownloadTask> offered) {
    std::unique_lock<std::mutex> busy(lostDataLock, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    if (offered && offered->lostdata) {
        // An answer that left these pieces missing (or stored them damaged) would be asked
        // again at once by every redraw; they wait for the retry instead.
        const qxLostData& lost = *offered->lostdata;
        std::vector<qxOffsetLength> left =
            recentAsks_.notAskedLately(lost.rid, lost.offLengthArray, kit::RunLoop::main().now());
        if (left.empty()) {
            busy.unlock();
            offered->doDownloadFailed();
            return false;
        }
        if (left.size() != lost.offLengthArray.size()) {
            auto fresh = std::make_shared<qxLostData>(lost);
            fresh->offLengthArray = std::move(left);
            offered = std::make_shared<qxMapDownloadTask>(fresh, offered->delegate);
        }
    }
    task = std::move(offered);
    hasTask_ = task != nullptr;
    {
        std::lock_guard<std::mutex> wake(downloadMutex_);
        downloadLock.notify_one();
    }
    return true;
}

void qxMapDownloadService::stopThread() {
    stop = 1;
    context_.blockingSends->cancel();
    std::lock_guard<std::mutex> wake(downloadMutex_);
    downloadLock.notify_all();
}

bool qxMapDownloadService::hasWaitingTask() const { return hasTask_ || delivering_; }

void qxMapDownloadService::runDownloadThread() {
    while (stop == 0) {
        {
            // The offer fills the slot (and hasTask_) before it signals under downloadMutex_,
            // so a task offered just before this wait is seen here and no wake-up is lost.
            std::unique_lock<std::mutex> wait(downloadMutex_);
            if (!hasTask_ && stop == 0) downloadLock.wait(wait);
        }
        std::shared_ptr<qxMapDownloadTask> finished;
        Outcome outcome = Outcome::None;
        {
            std::lock_guard<std::mutex> slot(lostDataLock);
            if (!task) continue;
            running_ = task;
            outcome_ = Outcome::None;
            try {
                runTask(running_);
            } catch (const std::exception& e) {
                if (log && stop == 0) log(e.what());  // a cancel at shutdown is no fault
            } catch (...) {
                if (log) log("unknown exception in the map download");
            }
            finished = std::move(running_);
            outcome = outcome_;
            task.reset();
            delivering_ = outcome != Outcome::None;
            hasTask_ = false;
        }
        // Told once the slot is open again: a delegate that tries its tiles again at once
        // offers what is still missing, which a busy slot would drop.
        if (outcome == Outcome::Success) finished->doDownloadSuccess();
        if (outcome == Outcome::Failed) finished->doDownloadFailed();
        finished.reset();
        delivering_ = false;
        // Counted once the slot is open again, so whoever waits for the count can offer at once.
        downloadsDone_.fetch_add(1);
        if (onDownloadDone) onDownloadDone();
    }
}

void qxMapDownloadService::runTask(const std::shared_ptr<qxMapDownloadTask>& current) {
    const std::shared_ptr<qxLostData>& lost = current->lostdata;
    if (!lost) return;
    recentAsks_.remember(lost->rid, lost->offLengthArray, kit::RunLoop::main().now());
    if (lost->type == qxLostData::kTypeRanges) {
        mapTileRequest->offLenArray.assign(lost->offLengthArray.begin(), lost->offLengthArray.end());
        mapTileRequest->sendSynchronousRequest(lost->rid);
    } else {
        mapMetaRequest->sendSynchronousRequest(lost->rid);
    }
}

void qxMapDownloadService::endMetaRequest(int responseCode, int netStateCode) {
    endPass(responseCode, netStateCode, true);
}

void qxMapDownloadService::endTileRequest(int responseCode, int netStateCode) {
    endPass(responseCode, netStateCode, mapTileRequest->unreceivedRanges == 0);
}

void qxMapDownloadService::endPass(int responseCode, int netStateCode, bool delivered) {
    if (!running_) return;
    // Codes of the 500s inside a 200 are the server failing, not an answer about the data:
    // redrawing at once would ask again at once, so they wait for the retry like HTTP errors.
    // So is an answer that left asked ranges without bytes: the redraw would ask for them again.
    outcome_ = netStateCode == 200 && responseCode < 500 && delivered ? Outcome::Success
                                                                      : Outcome::Failed;
}

void qxMapDownloadService::didReceiveTileDataLength(int, int) {}

std::function<void(const _qx_lostdata*, int)> qxMapDownloadService::lostDataHandler(
    std::shared_ptr<MapDownloadTaskDelegate> delegate) {
    return [this, delegate](const _qx_lostdata* records, int count) {
        if (!records || count < 1) return;
        tryDownloadTask(std::make_shared<qxMapDownloadTask>(
            qxLostData::createQXLostDataWith(records, count), delegate));
    };
}
