#include "mapdata/downloads/download_map_manager.h"

#include <charconv>
#include <utility>

#include "engine/map_engine.h"
#include "engine/draw/qx_render.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/map_meta_request.h"
#include "mapdata/requests/map_tile_request.h"

namespace {

// The size behind the "&" of a "version&size" text; nothing without one.
int64_t sizeOfVersionText(const std::string& text) {
    const size_t amp = text.find('&');
    if (amp == std::string::npos) return 0;
    int64_t size = 0;
    const char* first = text.data() + amp + 1;
    std::from_chars(first, text.data() + text.size(), size);
    return size;
}

// The codes with which the server refuses a region (the requests have dropped what they had of
// it) or fails itself (the 500s). Asking again at once would repeat the answer without pause, so
// they wait like a failure.
bool answerMustWait(int responseCode) {
    return responseCode == 400 || responseCode == 401 || responseCode == 404 || responseCode >= 500;
}

}  // namespace

std::shared_ptr<DownloadMapManager> DownloadMapManager::initWithCityId(
    int32_t cityId, FinishMetaAction finishMetaAction, ReceiveTileDataAction receiveTileDataAction,
    ReceiveAllDataAction receiveAllDataAction, MapDataContext context) {
    auto manager = std::make_shared<DownloadMapManager>(cityId, std::move(context));
    manager->finishMetaAction_ = std::move(finishMetaAction);
    manager->receiveTileDataAction_ = std::move(receiveTileDataAction);
    manager->receiveAllDataAction_ = std::move(receiveAllDataAction);

    // The requests call back only while the manager lives (their delegate is held weakly), so
    // the raw pointer in each action is alive whenever it runs.
    DownloadMapManager* self = manager.get();
    std::weak_ptr<void> delegate = manager;
    manager->mapMetaRequest_ = std::make_unique<MapMetaRequest>(
        manager->context_, delegate,
        [self](int code, int status) { self->finishMetaRequest(code, status); });
    manager->mapTileRequest_ = std::make_unique<MapTileRequest>(
        manager->context_, delegate,
        [self](int code, int status) { self->finishTileRequest(code, status); },
        [self](int length, int code) { self->didReceiveTileDataLength(length, code); });
    manager->mapRegionVdRequest_ = std::make_unique<MapRegionVdRequest>(
        manager->context_, delegate,
        [self](const std::optional<MapRegionVdRequest::VersionDictionary>& versions, int code) {
            self->setRidInfoDic(versions, code);
        });
    return manager;
}

DownloadMapManager::DownloadMapManager(int32_t cityId, MapDataContext context)
    : cityId_(cityId), context_(std::move(context)) {
    if (context_.mapEngine) {
        cityName_ = context_.mapEngine->getCityNameFromCityId(cityId).value_or("");
        ridArray_ = context_.mapEngine->getRidList(cityId);
    }
}

DownloadMapManager::~DownloadMapManager() {
    if (timer_) timer_->invalidate();
    if (sizeTimer_) sizeTimer_->invalidate();
}

bool DownloadMapManager::isWaitingForRetry() const { return timer_ && timer_->isValid(); }

bool DownloadMapManager::isWaitingForSizeRetry() const {
    return sizeTimer_ && sizeTimer_->isValid();
}

// ---- total size ----

void DownloadMapManager::getCityMapDataInfoWithSetMapTotalSizeAction(SetMapTotalSizeAction action) {
    setMapTotalSizeAction_ = std::move(action);
    sendMapRegionVdRequest();
}

void DownloadMapManager::sendMapRegionVdRequest() {
    if (sizeTimer_) sizeTimer_->invalidate();
    sizeTimer_.reset();
    std::string ridInfo;
    for (const std::string& rid : ridArray_) {
        if (!ridInfo.empty()) ridInfo += "&";
        ridInfo += "rid=" + rid;
    }
    if (ridInfo.empty()) return;
    mapRegionVdRequest_->sendRegionInfoRequestWithRid(ridInfo, 2, false);
}

void DownloadMapManager::resendMapRegionVdRequest() {
    if (sizeTimer_) sizeTimer_->invalidate();
    sizeTimer_ = kit::Timer::scheduleFor(shared_from_this(), kRetrySeconds, false,
                                         [](DownloadMapManager& m, kit::Timer&) {
                                             m.sendMapRegionVdRequest();
                                         });
}

void DownloadMapManager::setRidInfoDic(
    const std::optional<MapRegionVdRequest::VersionDictionary>& versions, int responseCode) {
    if (responseCode != 200) {
        resendMapRegionVdRequest();
        return;
    }
    int64_t total = 0;
    if (versions)
        for (const auto& [rid, text] : *versions) total += sizeOfVersionText(text);
    if (setMapTotalSizeAction_) setMapTotalSizeAction_(total);
}

// ---- the walk ----

void DownloadMapManager::startDownloadingMapData() { mapDataRequest(); }

void DownloadMapManager::stopDownloadingMapData() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (sizeTimer_) sizeTimer_->invalidate();
    sizeTimer_.reset();
    mapMetaRequest_->cancelRequest();
    mapTileRequest_->cancelRequest();
    mapRegionVdRequest_->cancelRequest();
    // A cancelled ask got no answer to judge: a new start may ask for the same pieces at once.
    recentAsks_.clear();
}

void DownloadMapManager::mapDataRequest() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    rid_ = -1;
    const _qx_lostdata* lost = nullptr;
    int count = 0;
    for (; curRidIndex_ < static_cast<int32_t>(ridArray_.size()); ++curRidIndex_) {
        const int region = std::atoi(ridArray_[curRidIndex_].c_str());
        int totalSize = 0, downloadedSize = 0;
        count = 0;
        if (context_.mapEngine)
            context_.mapEngine->getRegionStatWithRid(region, &totalSize, &downloadedSize);
        lost = qx_get_lost_data_list(&count);
        if (lost && count > 0) break;
    }
    if (!lost || count <= 0) {
        if (receiveAllDataAction_) receiveAllDataAction_();
        return;
    }
    const int32_t region = lost[0].region_id;
    std::vector<qxOffsetLength> pieces;
    if (lost[0].offset == 0 && lost[0].length == 0) {
        pieces.emplace_back(0, 0);
    } else {
        for (int i = 0; i < count && lost[i].region_id == region; ++i)
            pieces.emplace_back(lost[i].offset, lost[i].length);
    }
    // What the last answers did not make stick waits for the retry instead of being asked
    // again at once.
    const double now = kit::RunLoop::main().now();
    pieces = recentAsks_.notAskedLately(region, pieces, now);
    if (pieces.empty()) {
        reconnection();
        return;
    }
    recentAsks_.remember(region, pieces, now);
    rid_ = region;
    if (lost[0].offset == 0 && lost[0].length == 0) {
        mapMetaRequest_->sendMetaRequestWithRid(rid_);
        return;
    }
    // Ranges left over from a stopped request may belong to another region by now; the
    // engine's list names every range still missing, so it replaces them.
    mapTileRequest_->offLenArray.assign(pieces.begin(), pieces.end());
    mapTileRequest_->sendTileRequestWithRid(rid_);
}

void DownloadMapManager::reconnection() {
    if (timer_) timer_->invalidate();
    timer_ = kit::Timer::scheduleFor(shared_from_this(), kRetrySeconds, false,
                                     [](DownloadMapManager& m, kit::Timer&) { m.mapDataRequest(); });
}

void DownloadMapManager::finishMetaRequest(int responseCode, int netStateCode) {
    if (netStateCode != 200 || answerMustWait(responseCode)) {
        reconnection();
        return;
    }
    if (finishMetaAction_) finishMetaAction_(rid_);
    mapDataRequest();
}

void DownloadMapManager::finishTileRequest(int responseCode, int netStateCode) {
    // An answer that left asked ranges without bytes delivered nothing to build on.
    if (netStateCode != 200 || answerMustWait(responseCode) ||
        mapTileRequest_->unreceivedRanges > 0) {
        reconnection();
        return;
    }
    mapDataRequest();
}

void DownloadMapManager::didReceiveTileDataLength(int length, int responseCode) {
    if (responseCode == 200 && receiveTileDataAction_) receiveTileDataAction_(length);
}

void DownloadMapManager::updateMapData() {
    curRidIndex_ = 0;
    recentAsks_.clear();
    mapTileRequest_->resetVdDic();
    if (context_.mapEngine && !cityName_.empty())
        context_.mapEngine->removeCityDataWithCityName(cityName_);
}
