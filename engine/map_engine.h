// MapEngine: the application's single entry to the offline map engine and the map's movements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// x = longitude, y = latitude (a map point), or view points (a frame point).
struct MapPoint {
    float x = 0, y = 0;
};

namespace kit {
class Image;
}

// Something to run later, such as the end of a map move; the map screen's commands implement it.
class Command {
public:
    virtual ~Command() = default;
    virtual void execute() = 0;
};

// What the map view's tile engine does for the facade; the renderer implements it.
class MapTileEngine {
public:
    virtual ~MapTileEngine() = default;
    virtual MapPoint getCenterLatlon() = 0;
    virtual void moveMapToLocation(MapPoint location) = 0;
    virtual void moveMapToLocation(MapPoint location, float zoomLevel) = 0;
    virtual void panToLocation(MapPoint location) = 0;
    virtual void panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) = 0;
    virtual void panToLocation(MapPoint location, double panDuration, std::function<void()> moveEndFunction) = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void zoomToLevel(float zoomLevel) = 0;
    virtual void refreshMapToZoomLevel(float zoomLevel) = 0;
    virtual MapPoint getActualPointFromLatlon(MapPoint location) = 0;
    virtual MapPoint getLatlonFromActualPoint(MapPoint point) = 0;
    virtual MapPoint getFramePointFromLatlon(MapPoint location) = 0;
    virtual MapPoint getLatlonFromFramePoint(MapPoint point) = 0;
    virtual float getZoomLevel() = 0;
    virtual void clearTileImageCache() = 0;
    virtual std::shared_ptr<kit::Image> captureView() = 0;
    virtual float getScopeZoomLevelWithOffset(float offset, MapPoint leftTopLonLat, MapPoint rightBottomLonLat) = 0;
    // The same with margins of their own across (x) and down (y); the larger margin on both by default.
    virtual float getScopeZoomLevelWithOffsets(MapPoint offsets, MapPoint leftTopLonLat, MapPoint rightBottomLonLat) {
        return getScopeZoomLevelWithOffset(offsets.x > offsets.y ? offsets.x : offsets.y, leftTopLonLat,
                                           rightBottomLonLat);
    }
};

// What the facade needs from the application: folders, localised texts, the location fix.
class MapEngineEnvironment {
public:
    virtual ~MapEngineEnvironment() = default;
    // The engine's resource folder (the "kovramapres" folder of the resources).
    virtual std::string engineResourceFolder() = 0;
    virtual std::string documentsFolder() = 0;
    virtual bool createDir(const std::string& path) = 0;
    virtual std::string localizedString(const std::string& key) = 0;
    // The location service's current fix; nullopt without one.
    virtual std::optional<MapPoint> currentLocation() = 0;
};

class MapEngine {
public:
    // Starts the engine (resource folder, Documents/mapdata, 512-pixel tiles) and the main
    // thread's render context.
    explicit MapEngine(std::shared_ptr<MapEngineEnvironment> environment);
    ~MapEngine();
    MapEngine(const MapEngine&) = delete;
    MapEngine& operator=(const MapEngine&) = delete;

    std::shared_ptr<MapTileEngine> tileEngine;

    void registerObject(const std::shared_ptr<void>& object);
    void deregisterObject(const std::shared_ptr<void>& object);
    bool isRegistered(const std::shared_ptr<void>& object) const;

    // Cities, provinces and regions.
    std::optional<std::string> getProvincePinYinNameByCityId(int cityId);
    std::optional<std::string> getProvinceHanZiNameByCityId(int cityId);
    int getCityIdFromCityName(const std::optional<std::string>& cityName);
    int getCurrentCityId();
    MapPoint getCenterLatlon();
    std::optional<std::string> getCurrentCityName();
    int getCityIdFromLonLat(MapPoint location);
    std::string getCityNameFromLonLat(MapPoint location);
    std::optional<std::string> getCityNameFromCityId(int cityId);
    std::optional<std::string> getCityENameFromCityId(int cityId);
    void moveMapToCityWithCityId(int cityId);
    std::vector<std::string> getAllProvinces();
    std::optional<std::vector<std::string>> getAllCitiesOfProvince(const std::string& province);
    std::optional<std::vector<std::string>> getCitiesWithSearchKey(const std::optional<std::string>& key);
    static bool string(const std::string& name, const std::string& containStr);
    std::optional<std::string> getRegionInfo(int regionId);
    std::vector<std::string> getRidList(int cityId);
    std::optional<std::vector<int>> getAllRidInDir(const std::optional<std::string>& folder);

    // Region data.
    void initRegion(const std::string& metaPath, int rid);
    void writeRegion(int rid, int off, int len, const unsigned char* buf);
    int getRegionStatWithRid(int rid, int* totalSize, int* downloadedSize);
    std::optional<std::string> getLocalTileVdWithRid(int rid);
    void removeRegionDataWithRid(int rid);
    void removeCityDataWithCityName(const std::string& cityName);

    // Coordinates and scale.
    MapPoint lonlat2TransformLonlat(MapPoint location);
    int getScaleInMeters(int zoomLevel);
    static bool locationIsInChina(MapPoint location);
    static bool isInChinaWithLocation(MapPoint location, float zoomLevel);

    // Place names (GB18030 from the engine, returned as UTF-8).
    std::string getPoiNameWithLocation(MapPoint location, int zoomLevel, unsigned char* flag);
    std::string getPoiNameWithLocation(MapPoint location, unsigned char* flag);
    std::string getDefaultPoiNameWithLocation(MapPoint location, unsigned char* flag);

    // Suggestion word lists, serialised by `lock`.
    void suggestwordDestroy();
    int suggestwordInit(const std::optional<std::string>& filepath, const std::optional<std::string>& filepathCommon,
                        int cityCode);
    int getWordsList(const char* text, int type, int* hit);
    int decompressWithCityId(int cityId, const std::string& provinceName);
    uint32_t getRevisionWithCityId(int cityId, const std::string& provinceName);

    // Forwarded to the tile engine.
    void moveMapToLocation(MapPoint location);
    void moveMapToLocation(MapPoint location, float zoomLevel);
    void panToLocation(MapPoint location);
    void panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd);
    void panToLocation(MapPoint location, std::function<void()> moveEndFunction);
    void zoomIn();
    void zoomOut();
    void zoomToLevel(float zoomLevel);
    void refreshMapToZoomLevel(float zoomLevel);
    MapPoint getActualPointFromLatlon(MapPoint location);
    MapPoint getLatlonFromActualPoint(MapPoint point);
    MapPoint getFramePointFromLatlon(MapPoint location);
    MapPoint getLatlonFromFramePoint(MapPoint point);
    int getZoomLevel();
    void clearTileImageCache();
    void captureView();
    float getScopeZoomLevelWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, float off);
    void setScopeAndMoveWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, float off);
    // Margins of off.x at the left and right and off.y at the top and bottom.
    void setScopeAndMoveWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, MapPoint off);

private:
    std::shared_ptr<MapEngineEnvironment> environment_;
    std::mutex lock;
    std::vector<std::shared_ptr<void>> registerObjectArray;
};
