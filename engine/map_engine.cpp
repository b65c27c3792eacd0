// MapEngine: converts between the application's strings and points and the engine's C calls.
#include "engine/map_engine.h"


#include <cstring>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/data/qx_region_file.h"
#include "engine/draw/qx_style.h"
#include "engine/data/qx_suggest.h"
#include "engine/base/qx_text_code.h"

namespace {

// Always returns at least one field: an empty text gives {""}, "a,,b" gives {"a","","b"}, and a
// trailing separator adds a trailing empty field.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Splits the engine's comma-separated city record. By how the getters below use it, field 0 is the
// city name, field 1 the second name, fields 2 and 3 the coordinates, the second-to-last field the
// province name and the last field the province pinyin; nullopt when the engine has no record for
// the id.
std::optional<std::vector<std::string>> city_fields(int cityId) {
    const char* info = qx_get_city_info(cityId);
    if (!info) return std::nullopt;
    return split(info, ',');
}

// `text` must not be null because strlen reads it; a failed conversion yields an empty string
// rather than a partial one.
std::string gb18030_to_utf8(const char* text) {
    std::string out;
    return qx_gb18030_to_utf8(text, strlen(text), &out) ? out : std::string();
}

// The first UTF-8 character of a text and the rest.
size_t first_char_length(const std::string& s) {
    if (s.empty()) return 0;
    unsigned char c = (unsigned char)s[0];
    // Classifies the lead byte as 0xxxxxxx → 1, 110xxxxx → 2, 1110xxxx → 3 or 11110xxx → 4;
    // continuation or invalid bytes count as 1 so callers always advance. For example, lead byte
    // 0xE5 (1110 0101) gives 3.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // Clamped so that a sequence truncated at the end of the text never reports more bytes than
    // remain.
    return std::min(n, s.size());
}

}  // namespace

// The mapdata folder is created before qx_init receives its path, and the style hooks are
// installed before qx_init runs.
MapEngine::MapEngine(std::shared_ptr<MapEngineEnvironment> environment) : environment_(std::move(environment)) {
    std::string data = environment_->documentsFolder() + "/mapdata";
    environment_->createDir(data);
    qx_style_install_hooks();
    qx_init(environment_->engineResourceFolder().c_str(), data.c_str(), 512);  // result not checked
    qx_render_context_init(nullptr, 8, false);
}

// Tears down in the same order as the constructor started things: the engine first, then the
// render context.
MapEngine::~MapEngine() {
    qx_destroy();
    qx_render_context_destroy();
}

// Null pointers and pointers already in the list (compared by address) are ignored; the list holds
// shared ownership until deregistration.
void MapEngine::registerObject(const std::shared_ptr<void>& object) {
    if (object && !isRegistered(object)) registerObjectArray.push_back(object);
}

// Removes every equal entry; an object that was never registered is a no-op.
void MapEngine::deregisterObject(const std::shared_ptr<void>& object) {
    registerObjectArray.erase(std::remove(registerObjectArray.begin(), registerObjectArray.end(), object),
                              registerObjectArray.end());
}

bool MapEngine::isRegistered(const std::shared_ptr<void>& object) const {
    return std::find(registerObjectArray.begin(), registerObjectArray.end(), object) != registerObjectArray.end();
}

std::optional<std::string> MapEngine::getProvincePinYinNameByCityId(int cityId) {
    // Ids of zero or below are rejected unless they equal QX_COUNTRY_ID; 9999 is answered with a
    // fixed name and no engine lookup.
    if (cityId <= 0 && cityId != QX_COUNTRY_ID) return std::nullopt;
    if (cityId == 9999) return std::string("quanguo");
    auto f = city_fields(cityId);
    if (!f) return std::nullopt;
    return f->back();
}

std::optional<std::string> MapEngine::getProvinceHanZiNameByCityId(int cityId) {
    if (cityId <= 0 && cityId != QX_COUNTRY_ID) return std::nullopt;
    if (cityId == 9999) return environment_->localizedString("quanGuo");
    auto f = city_fields(cityId);
    // Needs at least two fields, because the province name is read as the second-to-last field.
    if (!f || f->size() < 2) return std::nullopt;
    return (*f)[f->size() - 2];
}

int MapEngine::getCityIdFromCityName(const std::optional<std::string>& cityName) {
    if (!cityName) return -1;
    return qx_get_cid_by_name(cityName->c_str());
}

// Without a tile engine this is (0,0), so getCurrentCityId then asks the engine about that point.
MapPoint MapEngine::getCenterLatlon() { return tileEngine ? tileEngine->getCenterLatlon() : MapPoint{}; }

int MapEngine::getCurrentCityId() { return getCityIdFromLonLat(getCenterLatlon()); }

std::optional<std::string> MapEngine::getCurrentCityName() { return getCityNameFromCityId(getCurrentCityId()); }

int MapEngine::getCityIdFromLonLat(MapPoint location) { return qx_get_cid_by_pos(location.x, location.y); }

std::string MapEngine::getCityNameFromLonLat(MapPoint location) {
    auto name = getCityNameFromCityId(getCityIdFromLonLat(location));
    // The literal "(null)" is treated like a missing name and replaced by the localised
    // "unknownCity" text.
    if (!name || name->empty() || *name == "(null)") return environment_->localizedString("unknownCity");
    return *name;
}

std::optional<std::string> MapEngine::getCityNameFromCityId(int cityId) {
    auto f = city_fields(cityId);
    if (!f) return std::nullopt;
    return (*f)[0];
}

std::optional<std::string> MapEngine::getCityENameFromCityId(int cityId) {
    auto f = city_fields(cityId);
    if (!f || f->size() < 2) return std::nullopt;
    return (*f)[1];
}

void MapEngine::moveMapToCityWithCityId(int cityId) {
    auto f = city_fields(cityId);
    // Fewer than four fields means there are no stored coordinates, so the map does not move.
    if (!f || f->size() < 4) return;
    std::optional<MapPoint> fix = environment_->currentLocation();
    // The device fix is used only when both of its coordinates are positive and it lies in the
    // requested city; otherwise the city's stored point is used. Both paths use zoom 15.
    if (fix && fix->x > 0 && fix->y > 0 && getCityIdFromLonLat(*fix) == cityId) {
        moveMapToLocation(*fix, 15);
        return;
    }
    // Field 3 becomes x (longitude) and field 2 becomes y (latitude): "...,30.5,114.3" moves to
    // {114.3, 30.5}. strtof yields 0 for unparsable text.
    moveMapToLocation(MapPoint{strtof((*f)[3].c_str(), nullptr), strtof((*f)[2].c_str(), nullptr)}, 15);
}

std::vector<std::string> MapEngine::getAllProvinces() {
    std::string list = qx_get_provinces();
    // Returns an empty list here, because split would turn an empty text into {""}.
    if (list.empty()) return {};
    return split(list, ',');
}

std::optional<std::vector<std::string>> MapEngine::getAllCitiesOfProvince(const std::string& province) {
    std::vector<std::string> cities;
    // An engine failure and a successful lookup with no cities both give nullopt.
    if (!qx_get_cities_of_province(province.c_str(), &cities) || cities.empty()) return std::nullopt;
    return cities;
}

std::optional<std::vector<std::string>> MapEngine::getCitiesWithSearchKey(const std::optional<std::string>& key) {
    if (!key || key->empty()) return std::nullopt;
    std::vector<std::string> out;
    // Scans ids 1 to 431 in order and skips ids without a record of at least two fields. The
    // result is an empty vector, not nullopt, when nothing matches.
    for (int id = 1; id <= 431; ++id) {
        auto f = city_fields(id);
        if (!f || f->size() < 2) continue;
        // A city matches when the key is a byte substring of field 0, or when string() matches it
        // against field 1; the name from field 0 is collected.
        if ((*f)[0].find(*key) != std::string::npos || string((*f)[1], *key)) out.push_back((*f)[0]);
    }
    return out;
}

// True when the first UTF-8 character of containStr equals the first character of name and each
// later character of containStr appears in name, in order, after the previous match, with gaps
// allowed. For example, name "beijing" with "bjg" matches 'b', finds 'j' at 3 and 'g' at 6, so the
// result is true; "jb" fails at the first character.
bool MapEngine::string(const std::string& name, const std::string& containStr) {
    if (name.empty() || containStr.empty()) return false;
    size_t n = first_char_length(name), k = first_char_length(containStr);
    // Compares whole first characters; first characters of different byte lengths never compare
    // equal.
    if (name.compare(0, n, containStr, 0, k) != 0) return false;
    size_t at = n;
    for (size_t i = k; i < containStr.size();) {
        size_t len = first_char_length(containStr.substr(i));
        size_t found = name.find(containStr.substr(i, len), at);
        if (found == std::string::npos) return false;
        at = found + len;
        i += len;
    }
    return true;
}

std::optional<std::string> MapEngine::getRegionInfo(int regionId) {
    const char* info = qx_get_region_info(regionId);
    if (!info) return std::nullopt;
    return std::string(info);
}

// Region ids are returned as decimal strings; the list is empty when the engine call fails.
std::vector<std::string> MapEngine::getRidList(int cityId) {
    std::vector<int> ids;
    std::vector<std::string> out;
    if (!qx_get_regionid_list_by_cityid(cityId, &ids)) return out;
    for (int id : ids) out.push_back(std::to_string(id));
    return out;
}

// nullopt only when no folder is given. An iteration error, including a failure to open the
// folder, ends the walk and returns the ids collected so far.
std::optional<std::vector<int>> MapEngine::getAllRidInDir(const std::optional<std::string>& folder) {
    if (!folder) return std::nullopt;
    std::vector<int> ids;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(*folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string path = it->path().string();
        // Suffix test is case-insensitive; the length check keeps the pointer arithmetic inside
        // the string.
        if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".dat") != 0) continue;
        std::string last = it->path().filename().string();
        // The stem runs up to the first dot, so "1234.x.dat" gives "1234".
        std::string stem = last.substr(0, last.find('.'));
        ids.push_back(qx_get_rid_by_dir(stem.c_str()));
    }
    return ids;
}

void MapEngine::initRegion(const std::string& metaPath, int rid) {
    if (!metaPath.empty()) qx_region_init_file(metaPath.c_str(), rid);
}

// A null buffer is ignored; off and len are passed on unchecked.
void MapEngine::writeRegion(int rid, int off, int len, const unsigned char* buf) {
    if (buf) qx_region_write(rid, off, len, buf);
}

int MapEngine::getRegionStatWithRid(int rid, int* totalSize, int* downloadedSize) {
    return qx_region_stat(rid, totalSize, downloadedSize);
}

std::optional<std::string> MapEngine::getLocalTileVdWithRid(int rid) {
    unsigned char v[6];
    if (qx_get_local_tile_version(rid, v) != 0) return std::nullopt;
    char text[64];
    // Six version bytes become five numbers, with bytes 2 and 3 joined big-endian: {1,2,1,2,3,4}
    // gives "1.2.258.3.4". The longest output, "255.255.65535.255.255", fits the buffer.
    snprintf(text, sizeof text, "%d.%d.%d.%d.%d", v[0], v[1], v[2] * 256 + v[3], v[4], v[5]);
    return std::string(text);
}

void MapEngine::removeRegionDataWithRid(int rid) {
    // The tile image cache is cleared so that images drawn from the removed data are not reused.
    qx_remove_region_data(rid);
    clearTileImageCache();
}

void MapEngine::removeCityDataWithCityName(const std::string& cityName) {
    qx_remove_city_data(cityName.c_str());
    clearTileImageCache();
}

MapPoint MapEngine::lonlat2TransformLonlat(MapPoint location) {
    double lon = 0, lat = 0;
    qx_transform_lonlat(location.x, location.y, &lon, &lat);
    // The engine works in double; the result is narrowed to float.
    return MapPoint{(float)lon, (float)lat};
}

int MapEngine::getScaleInMeters(int zoomLevel) { return qx_get_scale_in_meters((int16_t)zoomLevel); }

bool MapEngine::locationIsInChina(MapPoint location) {
    // Bounds are strict: a point with x exactly 72 counts as outside.
    return location.x > 72 && location.x < 140 && location.y > 4 && location.y < 56;
}

bool MapEngine::isInChinaWithLocation(MapPoint location, float zoomLevel) {
    // Zoom must lie in [5, 18] and must not be exactly 9.0; for example, 9.5 passes.
    return zoomLevel >= 5 && zoomLevel <= 18 && zoomLevel != 9.0f && locationIsInChina(location);
}

std::string MapEngine::getPoiNameWithLocation(MapPoint location, int zoomLevel, unsigned char* flag) {
    const char* name = qx_get_poi_name_at(location.x, location.y, zoomLevel);
    if (name && name[0]) {
        // `flag` receives the first raw byte of the engine's name before conversion, and it is
        // left untouched when there is no name.
        if (flag) *flag = (unsigned char)name[0];
        return gb18030_to_utf8(name);
    }
    return environment_->localizedString("unKnownPoi");
}

std::string MapEngine::getPoiNameWithLocation(MapPoint location, unsigned char* flag) {
    // Uses the current zoom truncated to int, which is 0 without a tile engine.
    return getPoiNameWithLocation(location, getZoomLevel(), flag);
}

std::string MapEngine::getDefaultPoiNameWithLocation(MapPoint location, unsigned char* flag) {
    return getPoiNameWithLocation(location, 16, flag);
}

void MapEngine::suggestwordDestroy() {
    // Every suggestion call takes the same mutex, so init, destroy, queries and updates never
    // overlap across threads.
    std::lock_guard<std::mutex> guard(lock);
    qx_suggest_destroy();
}

int MapEngine::suggestwordInit(const std::optional<std::string>& filepath,
                               const std::optional<std::string>& filepathCommon, int cityCode) {
    // Either path absent or empty returns 0 without touching the engine or the lock.
    if (!filepath || filepath->empty() || !filepathCommon || filepathCommon->empty()) return 0;
    std::lock_guard<std::mutex> guard(lock);
    return qx_suggest_init(filepath->c_str(), filepathCommon->c_str(), cityCode);
}

int MapEngine::getWordsList(const char* text, int type, int* hit) {
    std::lock_guard<std::mutex> guard(lock);
    return qx_suggest_get_words(text, type, hit);
}

int MapEngine::decompressWithCityId(int cityId, const std::string& provinceName) {
    if (provinceName.empty()) return 0;
    std::lock_guard<std::mutex> guard(lock);
    return qx_suggest_apply_update(cityId, provinceName.c_str());
}

uint32_t MapEngine::getRevisionWithCityId(int cityId, const std::string& provinceName) {
    std::lock_guard<std::mutex> guard(lock);
    // The engine takes the province first and the city id second, the reverse of this method's
    // parameters.
    return qx_suggest_get_revision(provinceName.c_str(), cityId);
}

// Each forwarder below does nothing, or returns a zero value, while tileEngine is unset.
void MapEngine::moveMapToLocation(MapPoint location) {
    if (tileEngine) tileEngine->moveMapToLocation(location);
}
void MapEngine::moveMapToLocation(MapPoint location, float zoomLevel) {
    if (tileEngine) tileEngine->moveMapToLocation(location, zoomLevel);
}
void MapEngine::panToLocation(MapPoint location) {
    if (tileEngine) tileEngine->panToLocation(location);
}
void MapEngine::panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) {
    if (tileEngine) tileEngine->panToLocation(location, std::move(moveEndCmd));
}
void MapEngine::panToLocation(MapPoint location, std::function<void()> moveEndFunction) {
    // Uses a fixed pan duration of 2.0.
    if (tileEngine) tileEngine->panToLocation(location, 2.0, std::move(moveEndFunction));
}
void MapEngine::zoomIn() {
    if (tileEngine) tileEngine->zoomIn();
}
void MapEngine::zoomOut() {
    if (tileEngine) tileEngine->zoomOut();
}
void MapEngine::zoomToLevel(float zoomLevel) {
    if (tileEngine) tileEngine->zoomToLevel(zoomLevel);
}
void MapEngine::refreshMapToZoomLevel(float zoomLevel) {
    if (tileEngine) tileEngine->refreshMapToZoomLevel(zoomLevel);
}
MapPoint MapEngine::getActualPointFromLatlon(MapPoint location) {
    return tileEngine ? tileEngine->getActualPointFromLatlon(location) : MapPoint{};
}
MapPoint MapEngine::getLatlonFromActualPoint(MapPoint point) {
    return tileEngine ? tileEngine->getLatlonFromActualPoint(point) : MapPoint{};
}
MapPoint MapEngine::getFramePointFromLatlon(MapPoint location) {
    return tileEngine ? tileEngine->getFramePointFromLatlon(location) : MapPoint{};
}
MapPoint MapEngine::getLatlonFromFramePoint(MapPoint point) {
    return tileEngine ? tileEngine->getLatlonFromFramePoint(point) : MapPoint{};
}
// Truncates the zoom: 12.7 becomes 12.
int MapEngine::getZoomLevel() { return tileEngine ? (int)tileEngine->getZoomLevel() : 0; }
void MapEngine::clearTileImageCache() {
    if (tileEngine) tileEngine->clearTileImageCache();
}
void MapEngine::captureView() {
    if (tileEngine) tileEngine->captureView();
}
float MapEngine::getScopeZoomLevelWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, float off) {
    // The tile engine takes the margin first and the corners after it.
    return tileEngine ? tileEngine->getScopeZoomLevelWithOffset(off, leftTop, rightBottom) : 0;
}
void MapEngine::setScopeAndMoveWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, MapPoint off) {
    // The centre is the midpoint of the corners: (116,40) and (118,38) give (117,39).
    float zoom = tileEngine ? tileEngine->getScopeZoomLevelWithOffsets(off, leftTop, rightBottom) : 0;
    moveMapToLocation(MapPoint{(leftTop.x + rightBottom.x) / 2, (leftTop.y + rightBottom.y) / 2}, zoom);
}
void MapEngine::setScopeAndMoveWithleftTopPoint(MapPoint leftTop, MapPoint rightBottom, float off) {
    float zoom = getScopeZoomLevelWithleftTopPoint(leftTop, rightBottom, off);
    moveMapToLocation(MapPoint{(leftTop.x + rightBottom.x) / 2, (leftTop.y + rightBottom.y) / 2}, zoom);
}
