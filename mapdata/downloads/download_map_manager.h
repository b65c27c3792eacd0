// Downloads the whole offline map of one city: every region's meta block, then its missing
// byte ranges, region after region, with a retry 15 s after each failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/requests/download_map_request.h"
#include "mapdata/requests/map_region_vd_request.h"
#include "mapdata/downloads/recent_map_data_asks.h"

namespace kit {
class Timer;
}  // namespace kit

class MapMetaRequest;
class MapTileRequest;

// On behalf of one city row of the offline map screen, which owns it. Main thread only: the
// requests report on the main loop and the retries are timers on it; nothing is reported
// after the manager is gone.
class DownloadMapManager : public std::enable_shared_from_this<DownloadMapManager> {
public:
    static constexpr double kRetrySeconds = 15.0;

    using SetMapTotalSizeAction = std::function<void(int64_t totalBytes)>;
    using FinishMetaAction = std::function<void(int32_t regionId)>;
    using ReceiveTileDataAction = std::function<void(int64_t bytes)>;
    using ReceiveAllDataAction = std::function<void()>;

    // Reads the city's name and region list from the engine; the walk starts at the first
    // region.
    static std::shared_ptr<DownloadMapManager> initWithCityId(
        int32_t cityId, FinishMetaAction finishMetaAction,
        ReceiveTileDataAction receiveTileDataAction, ReceiveAllDataAction receiveAllDataAction,
        MapDataContext context);
    ~DownloadMapManager();
    DownloadMapManager(const DownloadMapManager&) = delete;
    DownloadMapManager& operator=(const DownloadMapManager&) = delete;

    // Asks the server for the sizes of the city's regions; the sum goes to the action. Retried
    // every 15 s until it arrives; nothing is asked for a city without regions.
    void getCityMapDataInfoWithSetMapTotalSizeAction(SetMapTotalSizeAction action);
    // Starts or resumes the walk over the regions.
    void startDownloadingMapData();
    // Cancels the retries and every request.
    void stopDownloadingMapData();
    // Forgets progress, server versions, what was asked lately and the city's local data;
    // starts nothing.
    void updateMapData();

    const std::vector<std::string>& ridArray() const { return ridArray_; }
    int32_t rid() const { return rid_; }
    int32_t curRidIndex() const { return curRidIndex_; }
    int32_t cityId() const { return cityId_; }
    const std::string& cityName() const { return cityName_; }
    // A retry of the walk (or of the size request) is waiting.
    bool isWaitingForRetry() const;
    bool isWaitingForSizeRetry() const;

    MapMetaRequest& mapMetaRequest() { return *mapMetaRequest_; }
    MapTileRequest& mapTileRequest() { return *mapTileRequest_; }

    DownloadMapManager(int32_t cityId, MapDataContext context);

private:
    void mapDataRequest();
    void reconnection();
    void sendMapRegionVdRequest();
    void resendMapRegionVdRequest();
    void finishMetaRequest(int responseCode, int netStateCode);
    void finishTileRequest(int responseCode, int netStateCode);
    void didReceiveTileDataLength(int length, int responseCode);
    void setRidInfoDic(const std::optional<MapRegionVdRequest::VersionDictionary>& versions,
                       int responseCode);

    int32_t rid_ = -1;
    std::string cityName_;
    int32_t cityId_ = 0;
    MapDataContext context_;
    std::unique_ptr<MapMetaRequest> mapMetaRequest_;
    std::unique_ptr<MapTileRequest> mapTileRequest_;
    std::unique_ptr<MapRegionVdRequest> mapRegionVdRequest_;
    std::vector<std::string> ridArray_;
    int32_t curRidIndex_ = 0;
    SetMapTotalSizeAction setMapTotalSizeAction_;
    FinishMetaAction finishMetaAction_;
    ReceiveTileDataAction receiveTileDataAction_;
    ReceiveAllDataAction receiveAllDataAction_;
    // The walk's retry and the size request's retry are kept apart: one shared timer would let
    // either cancel the other, so a city whose size never arrives could stall its download.
    std::shared_ptr<kit::Timer> timer_;
    std::shared_ptr<kit::Timer> sizeTimer_;
    RecentMapDataAsks recentAsks_;
};
