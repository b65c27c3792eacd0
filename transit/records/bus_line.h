// Bus and subway lines and stops, and the answer of a bus-line search that holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "protocol/request_result.h"
#include "protocol/xobject.h"
#include "transit/records/place.h"

class BusStop {
public:
    // Key 1 the index, 2 and 3 the position, 16 the name, 32 the serving lines' names.
    void parseBusStopWithXmap(const Xmap* map);
    void setDistance(float metres) { distance = metres; }

    int32_t stopIndex = 0;
    // x longitude, y latitude, degrees.
    kit::Point location;
    std::optional<std::string> stopName;
    std::vector<std::string> lineArray;
    // The line names joined by "，"; empty without lines.
    std::string allLineInfo;
    // Metres from the searched position; only nearby-stop searches set it.
    float distance = 0;
};

class BusLine {
public:
    // The kind of record in the route record family.
    static constexpr int kTrafficPlanType = 4;

    // Stops are appended to the list, one per element that is a map.
    static void parseStopArray(std::vector<std::shared_ptr<BusStop>>& list, const Xarray* array);
    // Key 1 length, 2 and 3 the polyline, 16 the name, 17 service hours, 32 the stops; then the
    // summary texts and the end names.
    void parseBusLineWithXmap(const Xmap* map);
    // One place per stop, made on the first call and kept.
    const std::vector<std::shared_ptr<Place>>& busStopList();

    bool hasDecode() const { return hasDecode_; }
    // A length text that is there and not empty.
    bool hasTotalLengthInfo() const;

    int64_t totalLength = 0;
    std::vector<float> lonArray, latArray;
    std::string lineName;
    std::optional<std::string> serviceTime;
    std::vector<std::shared_ptr<BusStop>> stopArray;
    std::optional<std::string> startName, endName;
    // The second stop's name: tells apart lines of one name with swapped or equal ends.
    std::optional<std::string> lineInfo;
    // The length text; none or empty when the line was not read from an answer.
    std::optional<std::string> totalLengthInfo;
    std::string acrossStopInfo;
    DataRange dataRange;
    int32_t dataIndex = 0;
    std::optional<std::string> base64Data;
    std::optional<std::string> aliasForBookmark, aliasForRecentBrowser;
    int32_t dataVersion = 13;
    int32_t trafficPlanType = kTrafficPlanType;

private:
    bool hasDecode_ = false;
    std::optional<std::vector<std::shared_ptr<Place>>> busStopList_;
};

class BusLineResult : public RequestResult {
public:
    enum Type { kNothing = 0, kLines = 1, kStops = 2, kUnsupported = 3 };

    // One page: a copy of the body is kept, then key 0 type, 1 total, 16 lines, 32 stops
    // (both appended).
    void parseBusLineResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data);
    void parseLineArray(std::vector<std::shared_ptr<BusLine>>& list, const Xarray* array);
    // The items held of the answer's kind: lines, stops, or 0.
    size_t heldCount() const;

    int32_t type = kNothing;
    int32_t totalNum = 0;
    std::vector<std::shared_ptr<BusLine>> lineArray;
    std::vector<std::shared_ptr<BusStop>> stopArray;
    std::vector<std::vector<uint8_t>> rawBusLineDataArray;
};
