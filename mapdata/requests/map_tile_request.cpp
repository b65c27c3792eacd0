/*
 * Downloads byte ranges of one region's data file with the "td" action and writes them into the
 * region through the map engine while the answer streams in. A send first needs the region's
 * server version: it comes from vdDic when remembered, otherwise from the owned
 * MapRegionVdRequest, whose answer arrives in setVdDicWithDic. shouldSendRequest compares that
 * version with the engine's local one. A difference drops the local region and reports success
 * without asking for bytes; a match sends offLenArray's ranges. A per-answer DecodeCake sends
 * codes to responseAction and stream bytes to saveByteStream, and writeDataToFile fills the ranges
 * front to back. finishHandle then counts the unfilled ranges, clears the list and reports.
 */
#include "mapdata/requests/map_tile_request.h"

#include <algorithm>
#include <cstdlib>

#include "engine/map_engine.h"

namespace {
// These codes drop the region's local data and its remembered server version.
bool isDeletingCode(uint16_t code) { return code == 400 || code == 401 || code == 404; }
}  // namespace

MapTileRequest::MapTileRequest(MapDataContext context, std::weak_ptr<void> delegate,
                               FinishedRequestAction finishAction,
                               ReceiveDataAction receiveDataAction)
    : DownloadMapRequest(context),
      delegate_(std::move(delegate)),
      finishedRequestAction_(std::move(finishAction)),
      receiveDataAction_(std::move(receiveDataAction)) {
    at = "td";
    v = 1;
    // Version answers go to setVdDicWithDic, so a send whose version is not known yet continues
    // from there.
    mapRegionVdRequest = std::make_unique<MapRegionVdRequest>(
        std::move(context), selfToken(),
        [this](const std::optional<MapRegionVdRequest::VersionDictionary>& versions, int code) {
            setVdDicWithDic(versions, code);
        });
}

MapTileRequest::~MapTileRequest() {
    // Calls only the base cancel, because the version request is destroyed on the next line.
    DownloadMapRequest::cancelRequest();
    mapRegionVdRequest.reset();
}

void MapTileRequest::sendTileRequestWithRid(int32_t regionId) { sendTileRequestWithRid(regionId, false); }

void MapTileRequest::sendSynchronousRequest(int32_t regionId) { sendTileRequestWithRid(regionId, true); }

void MapTileRequest::sendTileRequestWithRid(int32_t regionId, bool sync) {
    // A late answer for the previous region must find nothing to report to.
    cancelRequest();
    isSyncReq = sync;
    isDataBody = false;
    vd.clear();
    rid = regionId;
    responseCode = 0;
    codeSeen_ = false;
    // Stays false until bytes are really requested, so a report without a byte request leaves
    // unreceivedRanges at 0.
    bytesAsked_ = false;
    unreceivedRanges = 0;
    // The next answer's first chunk creates a new decoder.
    decodeCake.reset();
    // A remembered version (for example vdDic["12"] for rid 12) skips the version exchange.
    auto known = vdDic.find(std::to_string(rid));
    if (known != vdDic.end()) {
        vd = known->second;
        shouldSendRequest();
        return;
    }
    // In blocking mode this single call also runs the byte request, through the report →
    // setVdDicWithDic → shouldSendRequest chain.
    mapRegionVdRequest->sendRegionInfoRequestWithRid("rid=" + std::to_string(rid), 1, sync);
}

void MapTileRequest::setVdDicWithDic(
    const std::optional<MapRegionVdRequest::VersionDictionary>& versions, int code) {
    bool found = false;
    if (versions) {
        for (const auto& [key, value] : *versions) {
            // Keys are decimal text and are matched by their numeric value; other regions in the
            // answer are skipped.
            if (std::strtol(key.c_str(), nullptr, 10) != rid) continue;
            vd = value;
            vdDic[key] = value;
            found = true;
        }
    }
    // When no version was found for rid, the report carries the version exchange's code with
    // netStatusCode 0, and no bytes are asked for.
    if (!found) {
        responseCode = static_cast<uint16_t>(code);
        netStatusCode = 0;
        finishHandle();
        return;
    }
    shouldSendRequest();
}

void MapTileRequest::shouldSendRequest() {
    const std::optional<std::string> local =
        context_.mapEngine ? context_.mapEngine->getLocalTileVdWithRid(rid) : std::nullopt;
    // A missing local version compares as 0, so a region with no local data goes on to fetch
    // bytes. A local version that is older, newer, or has fewer than two pieces counts as changed.
    if (MapRegionVdRequest::compareLocalVersion(local, vd) != 0) {
        // The region changed on the server: its old bytes must not be mixed with new ones.
        if (context_.mapEngine) context_.mapEngine->removeRegionDataWithRid(rid);
        // Forgetting the version makes the next send ask the server again.
        vdDic.erase(std::to_string(rid));
        // The caller sees success with no bytes; bytesAsked_ is still false, so unreceivedRanges
        // becomes 0.
        responseCode = 200;
        netStatusCode = 200;
        finishHandle();
        return;
    }
    // Set before sending so that finishHandle counts the ranges left unfilled.
    bytesAsked_ = true;
    if (isSyncReq)
        DownloadMapRequest::sendSynchronousRequest();
    else
        queryWithPlainPara();
}

void MapTileRequest::createQueryPara() {
    // Example: rid 12, vd "1.2.3.4.5" and ranges {0,100} and {500,20} give
    // "...&rid=12&vd=1.2.3.4.5&vs=" plus kAppVersion, then "&off=0&len=100&off=500&len=20".
    requestParameter = "at=" + at + "&v=" + std::to_string(v) + "&rid=" + std::to_string(rid) +
                       "&vd=" + vd + "&vs=" + kAppVersion;
    for (const qxOffsetLength& r : offLenArray)
        requestParameter += "&off=" + std::to_string(r.offset) + "&len=" + std::to_string(r.length);
}

size_t MapTileRequest::answerBound() const {
    size_t asked = 0;
    for (const qxOffsetLength& r : offLenArray)
        if (r.length > 0) asked += static_cast<size_t>(r.length);
    return DecodeCake::kMaxHeadBytes + asked;
}

void MapTileRequest::cancelRequest() {
    DownloadMapRequest::cancelRequest();
    // Also cancels a version exchange that may still be pending for this send.
    mapRegionVdRequest->cancelRequest();
}

void MapTileRequest::startAnswer() {
    // Created once per answer, on the first chunk or for the blocking body.
    decodeCake = std::make_unique<DecodeCake>(selfToken(), [this](uint16_t c) { responseAction(c); });
    decodeCake->setByteStreamAction(
        [this](std::span<const uint8_t> data, DataRange range) { saveByteStream(data, range); });
}

void MapTileRequest::responseAction(uint16_t code) {
    responseCode = code;
    codeSeen_ = true;
    if (isDeletingCode(code)) {
        if (context_.mapEngine) context_.mapEngine->removeRegionDataWithRid(rid);
        vdDic.erase(std::to_string(rid));
    }
}

void MapTileRequest::saveByteStream(std::span<const uint8_t> data, DataRange range) {
    // A failed answer's stream is not tile data: writing it would damage the region file.
    if (codeSeen_ && responseCode != 200) return;
    // Rejects a range that runs past the data, for example location 8 and length 10 in 16 bytes.
    // The check is a subtraction so that location + length cannot overflow.
    if (range.location > data.size() || range.length > data.size() - range.location) return;
    // Handing over the data up to the range's end, plus its start, makes writeDataToFile write
    // exactly range.length bytes.
    writeDataToFile(data.first(range.location + range.length), range.location);
    if (receiveDataAction_ && !delegate_.expired()) {
        auto action = receiveDataAction_;
        // Reports the range's length, which can be more than was written if offLenArray ran out
        // first.
        action(static_cast<int>(range.length), responseCode);
    }
}

void MapTileRequest::writeDataToFile(std::span<const uint8_t> chunk, size_t start) {
    // A start at or past the end writes nothing.
    if (start >= chunk.size()) return;
    size_t remaining = chunk.size() - start, at = start;
    // Fills the front range, then advances its offset and shrinks its length, so a range split
    // over several chunks resumes where it stopped. Example: ranges {0,100} and {500,20} with 110
    // bytes write 100 bytes at 0, drop the first range, write 10 bytes at 500 and leave {510,10}.
    while (!offLenArray.empty() && remaining > 0) {
        qxOffsetLength& range = offLenArray.front();
        if (range.length > 0 && range.offset >= 0) {
            const size_t n = std::min(static_cast<size_t>(range.length), remaining);
            if (context_.mapEngine)
                context_.mapEngine->writeRegion(rid, range.offset, static_cast<int>(n),
                                                chunk.data() + at);
            range.offset += static_cast<int32_t>(n);
            range.length -= static_cast<int32_t>(n);
            remaining -= n;
            at += n;
        }
        // Drops finished ranges and invalid ones. An invalid front range writes nothing, so
        // popping it is what lets the loop go on.
        if (range.length < 1 || range.offset < 0) offLenArray.pop_front();
    }
}

void MapTileRequest::didReceiveData(LightWeightHttpConnect& connection,
                                    std::span<const uint8_t> chunk) {
    // Recorded on every chunk so that finishHandle reports the answer's HTTP status.
    netStatusCode = connection.statusCode();
    isDataBody = true;
    // One decoder sees every chunk of the answer in order.
    if (!decodeCake) startAnswer();
    decodeCake->decodeCakeChunk(chunk);
}

void MapTileRequest::finishedData(LightWeightHttpConnect& connection) {
    // There is no decoder when no chunk arrived.
    if (decodeCake) decodeCake->finishCakeChunks();
    netStatusCode = connection.statusCode();
    finishHandle();
}

void MapTileRequest::syncFinishedData(LightWeightHttpConnect& connection,
                                      const std::vector<uint8_t>& body) {
    netStatusCode = connection.statusCode();
    isDataBody = true;
    startAnswer();
    decodeCake->decodeCakeData(body);
    finishHandle();
}

void MapTileRequest::requestFailed(LightWeightHttpConnect& connection) {
    restoreDefaultUrl();
    netStatusCode = connection.statusCode();
    finishHandle();
}

void MapTileRequest::finishHandle() {
    // Ranges still listed were asked for but not filled. For example, two ranges asked and only
    // the first covered gives 1. The list is then cleared for the caller's next send.
    unreceivedRanges = bytesAsked_ ? offLenArray.size() : 0;
    offLenArray.clear();
    if (delegate_.expired() || !finishedRequestAction_) return;
    auto action = finishedRequestAction_;
    action(responseCode, netStatusCode);
}
