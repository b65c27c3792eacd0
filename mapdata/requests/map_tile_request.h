// The "td" request: byte ranges of one region's data file, written into it as they arrive.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mapdata/requests/download_map_request.h"
#include "mapdata/requests/map_region_vd_request.h"
#include "protocol/decode_cake.h"

class MapTileRequest : public DownloadMapRequest {
public:
    // The answer's response code and the HTTP status (0 when no answer came).
    using FinishedRequestAction = std::function<void(int responseCode, int netStatusCode)>;
    // Tile bytes just written and the answer's response code.
    using ReceiveDataAction = std::function<void(int length, int responseCode)>;

    MapTileRequest(MapDataContext context, std::weak_ptr<void> delegate,
                   FinishedRequestAction finishAction, ReceiveDataAction receiveDataAction);
    ~MapTileRequest() override;

    // The caller fills offLenArray first. A region whose server version is not known yet costs
    // a region-version exchange first; a local version that differs from the server's removes
    // the region's local data and reports success without asking for bytes.
    void sendTileRequestWithRid(int32_t regionId);
    // Blocking; throws NotHTTPURLResponse when an exchange got no answer at all.
    void sendSynchronousRequest(int32_t regionId);
    void sendTileRequestWithRid(int32_t regionId, bool isSyncReq);
    void cancelRequest() override;
    void createQueryPara() override;
    // The bytes of the ranges asked for and the cake's head.
    size_t answerBound() const override;
    // Forgets every remembered server version.
    void resetVdDic() { vdDic.clear(); }

    // Writes the answer's stream bytes from `start` of the chunk into the ranges still to be
    // received, in order; bytes beyond the last range are ignored.
    void writeDataToFile(std::span<const uint8_t> chunk, size_t start);

    int32_t rid = 0;
    std::deque<qxOffsetLength> offLenArray;
    std::string vd;
    bool isDataBody = false;
    uint16_t responseCode = 0;
    int32_t netStatusCode = 0;
    std::map<std::string, std::string> vdDic;
    bool isSyncReq = false;
    // Asked ranges the last answer left without bytes (a short or cut answer), counted when it
    // ends: such an answer did not deliver, whatever its codes say.
    size_t unreceivedRanges = 0;

private:
    void finishedData(LightWeightHttpConnect& connection) override;
    void requestFailed(LightWeightHttpConnect& connection) override;
    void didReceiveData(LightWeightHttpConnect& connection, std::span<const uint8_t> chunk) override;
    void syncFinishedData(LightWeightHttpConnect& connection,
                          const std::vector<uint8_t>& body) override;
    void setVdDicWithDic(const std::optional<MapRegionVdRequest::VersionDictionary>& versions,
                         int code);
    // Sends the tile request when the local version matches the server's.
    void shouldSendRequest();
    void startAnswer();
    void responseAction(uint16_t code);
    void saveByteStream(std::span<const uint8_t> data, DataRange range);
    void finishHandle();

    std::weak_ptr<void> delegate_;
    FinishedRequestAction finishedRequestAction_;
    ReceiveDataAction receiveDataAction_;
    bool codeSeen_ = false;
    bool bytesAsked_ = false;
    std::unique_ptr<DecodeCake> decodeCake;
    std::unique_ptr<MapRegionVdRequest> mapRegionVdRequest;
};
