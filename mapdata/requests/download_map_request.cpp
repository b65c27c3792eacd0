/*
 * Gives every map-data request the same send path. prepareSend clears the last answer, asks the
 * subclass for its parameters and answer bound, and reads the URL through a lock shared by all
 * contexts. The send then goes through one connection whose events call the overridable handlers.
 * MapDataContext gathers what the requests need from the global context.
 */
#include "mapdata/requests/download_map_request.h"

#include <mutex>

#include "context/context.h"
#include "kit/base/paths.h"
#include "context/server_url_list.h"

namespace {
// One process-wide lock serves every context, since contexts may share one server list object.
std::mutex& urlLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

MapDataContext MapDataContext::of(const Context& context) {
    MapDataContext data;
    data.documentsFolder = kit::Paths::documents().string();
    data.serverUrlList = context.serverUrlList();
    data.mapEngine = context.mapEngine();
    return data;
}

std::string MapDataContext::downloadMapUrl() const {
    // Without a server list the URL is empty, as it is in restoreDefaultDownloadMapUrl.
    if (!serverUrlList) return {};
    std::lock_guard<std::mutex> lock(urlLock());
    return serverUrlList->urlDownLoadMap;
}

std::string MapDataContext::restoreDefaultDownloadMapUrl() const {
    if (!serverUrlList) return {};
    std::lock_guard<std::mutex> lock(urlLock());
    const std::string fallback = serverUrlList->defaultUrlDownLoadMap();
    // The list is written only when the URL differs; the default is returned either way.
    if (serverUrlList->urlDownLoadMap != fallback) serverUrlList->urlDownLoadMap = fallback;
    return fallback;
}

DownloadMapRequest::DownloadMapRequest(MapDataContext context)
    : context_(std::move(context)),
      httpConnection(std::make_unique<LightWeightHttpConnect>(
          [this](LightWeightHttpConnect& c) { finishedData(c); },
          [this](LightWeightHttpConnect& c) { requestFailed(c); },
          [this](LightWeightHttpConnect& c, std::span<const uint8_t> chunk) {
              didReceiveData(c, chunk);
          },
          [this](LightWeightHttpConnect& c, const std::vector<uint8_t>& body) {
              syncFinishedData(c, body);
          })) {}

// Resetting in the body ends the connection before any other member is destroyed.
DownloadMapRequest::~DownloadMapRequest() { httpConnection.reset(); }

void DownloadMapRequest::createQueryPara() { requestParameter.clear(); }

size_t DownloadMapRequest::answerBound() const { return LightWeightHttpConnect::kDefaultMaxAnswerBytes; }

void DownloadMapRequest::prepareSend() {
    serverData.clear();
    // Parameters are built before the bound is asked, because a subclass's bound may depend on
    // them. The URL is read last and on every send, so a restored default is used by the next
    // send.
    createQueryPara();
    httpConnection->setMaxAnswerBytes(answerBound());
    requestUrl = context_.downloadMapUrl();
}

void DownloadMapRequest::queryWithPlainPara() {
    prepareSend();
    httpConnection->asyncPost(requestUrl, {requestParameter.begin(), requestParameter.end()},
                              false, std::nullopt);
}

void DownloadMapRequest::sendSynchronousRequest() {
    prepareSend();
    httpConnection->synchronousRequest(requestUrl,
                                       {requestParameter.begin(), requestParameter.end()},
                                       context_.blockingSends.get());
}

void DownloadMapRequest::cancelRequest() { httpConnection->cancel(); }

void DownloadMapRequest::finishedData(LightWeightHttpConnect&) {}
void DownloadMapRequest::requestFailed(LightWeightHttpConnect&) {}
void DownloadMapRequest::didReceiveData(LightWeightHttpConnect&, std::span<const uint8_t>) {}
void DownloadMapRequest::syncFinishedData(LightWeightHttpConnect&, const std::vector<uint8_t>&) {}

void DownloadMapRequest::restoreDefaultUrl() {
    // requestUrl is updated too, so a retry from this request already uses the default.
    requestUrl = context_.restoreDefaultDownloadMapUrl();
}
