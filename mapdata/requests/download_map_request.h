// Base of the map-data requests ("md", "td", "rq"): a plain parameter string posted to the
// map-download URL of the server list, answered in a cake stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/requests/light_weight_http_connect.h"

class Context;
class MapEngine;
class ServerUrlList;

// What the map-data requests need from the application: the server list, the engine facade
// and the Documents folder (meta files go to its "mapdata" folder). The program takes them from
// the global context; tests and tools hand their own.
struct MapDataContext {
    std::shared_ptr<ServerUrlList> serverUrlList;
    std::shared_ptr<MapEngine> mapEngine;
    std::string documentsFolder;
    // Cancels the blocking sends made with this context (the download thread's, at shutdown);
    // none when empty.
    std::shared_ptr<kit::HttpSendCanceller> blockingSends = {};

    // The context's server list and engine, and the Documents folder.
    static MapDataContext of(const Context& context);

    // The data folder of the engine: Documents/mapdata.
    std::string mapDataFolder() const { return documentsFolder + "/mapdata"; }
    // The current map-download URL. The download thread reads it while the main thread may put
    // it back to its default, so both go through one lock.
    std::string downloadMapUrl() const;
    // After a failed exchange: the default map-download URL when the current one differs.
    // Returns the URL now in use.
    std::string restoreDefaultDownloadMapUrl() const;
};

// One byte range of a region data file.
struct qxOffsetLength {
    int32_t offset = 0;
    int32_t length = 0;
    qxOffsetLength() = default;
    qxOffsetLength(int32_t off, int32_t len) : offset(off), length(len) {}
    static qxOffsetLength createOffLengthWith(int32_t off, int32_t len) { return {off, len}; }
    bool operator==(const qxOffsetLength&) const = default;
};

class DownloadMapRequest {
public:
    // "vs" of every map-data request: the application's version string.
    static constexpr const char* kAppVersion = "5.52.20141211I";

    explicit DownloadMapRequest(MapDataContext context);
    virtual ~DownloadMapRequest();
    DownloadMapRequest(const DownloadMapRequest&) = delete;
    DownloadMapRequest& operator=(const DownloadMapRequest&) = delete;

    // Builds requestParameter; empty here.
    virtual void createQueryPara();
    // The longest answer the request built by createQueryPara can legitimately get; a longer
    // one fails the exchange as a failed transport does. Asked after createQueryPara.
    virtual size_t answerBound() const;
    // Non-blocking send: callbacks come on the calling thread's loop (the main loop).
    void queryWithPlainPara();
    // Blocking send on the calling thread; callbacks come before it returns. Throws
    // NotHTTPURLResponse when no answer came at all.
    void sendSynchronousRequest();
    virtual void cancelRequest();

    std::string at;
    int32_t v = 1;
    std::string requestUrl;
    std::vector<uint8_t> serverData;
    std::string requestParameter;

    const MapDataContext& context() const { return context_; }
    // Lives as long as the request: the owner handed to decoders and inner requests.
    std::weak_ptr<void> selfToken() const { return alive_; }
    LightWeightHttpConnect& connection() { return *httpConnection; }

    // The connection's events; the base does nothing with them. Public here, so answers can be
    // fed in pieces in tests through this base; each kind overrides them privately.
    virtual void finishedData(LightWeightHttpConnect& connection);
    virtual void requestFailed(LightWeightHttpConnect& connection);
    virtual void didReceiveData(LightWeightHttpConnect& connection, std::span<const uint8_t> chunk);
    virtual void syncFinishedData(LightWeightHttpConnect& connection,
                                  const std::vector<uint8_t>& body);

protected:
    // Puts the default map-download URL back after a failure and remembers it as requestUrl.
    void restoreDefaultUrl();
    MapDataContext context_;

private:
    void prepareSend();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Last member: it goes first, so no event reaches a half-destroyed request.
    std::unique_ptr<LightWeightHttpConnect> httpConnection;
};
