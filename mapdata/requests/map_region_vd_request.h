// The "rq" request: the server's current versions (and sizes) of a list of regions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mapdata/requests/download_map_request.h"
#include "protocol/decode_cake.h"

class MapRegionVdRequest : public DownloadMapRequest {
public:
    // Region id text ("%d") → version text ("%d.%d.%d.%d.%d", with "&size" from v 2).
    using VersionDictionary = std::map<std::string, std::string>;
    // The decoded versions (nothing when none were decoded) and the response code; on a failed
    // exchange the code is the HTTP status (0 when no answer came).
    using FinishedRequestAction =
        std::function<void(const std::optional<VersionDictionary>& versions, int responseCode)>;

    // An answer lists at most the regions asked for, each in a few bytes (id, version, size):
    // its bound is the cake head's limit plus this much per region asked.
    static constexpr size_t kMaxBytesPerRegion = 64;

    MapRegionVdRequest(MapDataContext context, std::weak_ptr<void> delegate,
                       FinishedRequestAction finishedRequestAction);
    ~MapRegionVdRequest() override;

    // ridInfo is "rid=%d" pieces joined by "&"; v is 1 for tile requests, 2 for versions with
    // sizes.
    void sendRegionInfoRequestWithRid(const std::string& ridInfo, int32_t version, bool isSyncReq);
    void createQueryPara() override;
    size_t answerBound() const override;

    // -1, 0 or 1: local older, equal (or unknown), newer; a missing server version counts as
    // newer locally.
    static int compareLocalVersion(const std::optional<std::string>& local,
                                   const std::optional<std::string>& server);

    std::string ridInfo;
    bool isDataBody = false;
    uint16_t responseCode = 0;
    VersionDictionary ridInfoDic;
    bool hasRidInfo = false;

private:
    void finishedData(LightWeightHttpConnect& connection) override;
    void requestFailed(LightWeightHttpConnect& connection) override;
    void didReceiveData(LightWeightHttpConnect& connection, std::span<const uint8_t> chunk) override;
    void syncFinishedData(LightWeightHttpConnect& connection,
                          const std::vector<uint8_t>& body) override;
    void decodeAnswer(std::span<const uint8_t> body);
    void report(std::optional<VersionDictionary> versions, int code);

    std::weak_ptr<void> delegate_;
    FinishedRequestAction finishedRequestAction_;
};
