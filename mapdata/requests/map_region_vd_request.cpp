/*
 * Runs the "rq" exchange for a list of regions. sendRegionInfoRequestWithRid clears the previous
 * results, stores the rid list and the version, and then sends either blocking or through the
 * plain query path, which builds its parameters with createQueryPara. Asynchronous chunks collect
 * in serverData. At the end, decodeAnswer runs one DecodeCake over the whole body; its callbacks
 * set responseCode and fill ridInfoDic, and report passes the result to the finished action. A
 * failed exchange reports the HTTP status with no versions. compareLocalVersion is a standalone
 * helper for dot-separated version texts.
 */
#include "mapdata/requests/map_region_vd_request.h"

#include <cstdlib>
#include <vector>

namespace {

// Splits at every dot and keeps empty pieces: "1..2" gives "1", "", "2". A text without dots gives
// one piece, and an empty text gives one empty piece.
std::vector<std::string> splitDots(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// Reads the leading decimal digits and ignores the rest. A piece with no digits reads as 0, and
// "5&120" reads as 5.
long partValue(const std::string& part) { return std::strtol(part.c_str(), nullptr, 10); }

}  // namespace

MapRegionVdRequest::MapRegionVdRequest(MapDataContext context, std::weak_ptr<void> delegate,
                                       FinishedRequestAction finishedRequestAction)
    : DownloadMapRequest(std::move(context)),
      delegate_(std::move(delegate)),
      finishedRequestAction_(std::move(finishedRequestAction)) {
    // These are the defaults; each send overwrites v with the version it is given.
    at = "rq";
    v = 1;
}

MapRegionVdRequest::~MapRegionVdRequest() { cancelRequest(); }

void MapRegionVdRequest::sendRegionInfoRequestWithRid(const std::string& info, int32_t version,
                                                      bool isSyncReq) {
    // Clears the last answer's results so that a report never carries versions or a code left from
    // an earlier exchange.
    isDataBody = false;
    ridInfoDic.clear();
    hasRidInfo = false;
    responseCode = 0;
    // createQueryPara reads v, so the version asked for goes out with this request.
    v = version;
    ridInfo = info;
    if (isSyncReq)
        sendSynchronousRequest();
    else
        queryWithPlainPara();
}

void MapRegionVdRequest::createQueryPara() {
    // Example: v 2 and ridInfo "rid=5&rid=7" give "at=rq&v=2&rid=5&rid=7&vs=" followed by
    // kAppVersion.
    requestParameter = "at=" + at + "&v=" + std::to_string(v) + "&" + ridInfo + "&vs=" + kAppVersion;
}

size_t MapRegionVdRequest::answerBound() const {
    // Counts the "rid=" pieces, stepping past each match by 4 characters. "rid=5&rid=7" counts 2,
    // so the bound is kMaxHeadBytes + 128; an empty ridInfo allows only the head.
    size_t regions = 0;
    for (size_t at = ridInfo.find("rid="); at != std::string::npos; at = ridInfo.find("rid=", at + 4))
        ++regions;
    return DecodeCake::kMaxHeadBytes + regions * kMaxBytesPerRegion;
}

int MapRegionVdRequest::compareLocalVersion(const std::optional<std::string>& local,
                                            const std::optional<std::string>& server) {
    // With no local version the result is 0, the same as equal.
    if (!local) return 0;
    if (!server) return 1;
    const std::vector<std::string> a = splitDots(*local), b = splitDots(*server);
    const size_t n = std::min(a.size(), b.size());
    // If either side has fewer than two pieces, the result is -1. So "5" against "1.2" is -1, and
    // so is an empty local text.
    if (n < 2) return -1;
    // Compares numerically over the shorter length only. "1.10" against "1.9" gives 1, and "1.2.3"
    // against "1.2" gives 0.
    for (size_t i = 0; i < n; ++i) {
        const long x = partValue(a[i]), y = partValue(b[i]);
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

void MapRegionVdRequest::decodeAnswer(std::span<const uint8_t> body) {
    // Marks that a body arrived, even when it decodes to nothing.
    isDataBody = true;
    // A fresh decoder is made for each answer. hasRidInfo becomes true only if the version
    // callback actually runs.
    DecodeCake cake(selfToken(), [this](uint16_t code) { responseCode = code; });
    cake.setGetRegionVdAction([this](const VersionDictionary& versions) {
        ridInfoDic = versions;
        hasRidInfo = true;
    });
    cake.decodeCakeData(body);
}

void MapRegionVdRequest::report(std::optional<VersionDictionary> versions, int code) {
    if (delegate_.expired() || !finishedRequestAction_) return;
    // The action is copied before the call, so the function being run stays alive even if the
    // observer destroys this request inside it.
    auto action = finishedRequestAction_;  // the observer may let go of this request
    action(versions, code);
}

void MapRegionVdRequest::didReceiveData(LightWeightHttpConnect&, std::span<const uint8_t> chunk) {
    // The connection ends an answer past answerBound(), so what is kept stays small.
    serverData.insert(serverData.end(), chunk.begin(), chunk.end());
}

void MapRegionVdRequest::finishedData(LightWeightHttpConnect&) {
    decodeAnswer(serverData);
    report(hasRidInfo ? std::optional<VersionDictionary>(ridInfoDic) : std::nullopt, responseCode);
}

void MapRegionVdRequest::syncFinishedData(LightWeightHttpConnect&,
                                          const std::vector<uint8_t>& body) {
    decodeAnswer(body);
    report(hasRidInfo ? std::optional<VersionDictionary>(ridInfoDic) : std::nullopt, responseCode);
}

void MapRegionVdRequest::requestFailed(LightWeightHttpConnect& connection) {
    restoreDefaultUrl();
    // responseCode keeps the status cut to 16 bits, while the report gets the full int.
    responseCode = static_cast<uint16_t>(connection.statusCode());
    report(std::nullopt, connection.statusCode());
}
