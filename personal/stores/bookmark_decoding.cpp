/*
 * Decodes the Base64 body kept by a stored place, bus line or route plan into an untagged map, and
 * lets the record parse itself from that map. Every decoder goes through mapOfBody. mapOfBody
 * gives nothing for a missing, empty or undecodable body, so callers can tell a record that does
 * not read from one that did. A place also reads a second body, its review list, when one is
 * attached.
 */
#include "personal/stores/bookmark_decoding.h"

#include <optional>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "context/data_extensions.h"
#include "protocol/decode_xobject.h"
#include "search/records/poi.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace {

// The untagged map of a Base64 body; nothing for an empty body or bytes that are not a whole map.
std::shared_ptr<Xmap> mapOfBody(const std::optional<std::string>& body, std::vector<uint8_t>& bytes) {
    // A missing or empty body returns here, before any decoding. readableBookmarkedPoi relies on
    // this to tell a place without a body from one whose body fails.
    if (!body || body->empty()) return nullptr;
    bytes = getBase64DecodeData({reinterpret_cast<const uint8_t*>(body->data()), body->size()});
    // A Base64 decode that yields no bytes is treated the same as a broken body.
    if (bytes.empty()) return nullptr;
    return DecodeXobject::getXmapWithData(bytes);
}

}  // namespace

bool decodeBookmarkedPoi(Poi& poi) {
    // A place that is already decoded returns at once, so the work runs at most once per place.
    if (poi.hasDecode()) return true;
    std::vector<uint8_t> bytes;
    auto map = mapOfBody(poi.base64Data(), bytes);
    if (!map) return false;
    poi.parsePoiWithXmap(map.get());
    // The subtype and dynamic abstracts that the body may have set are discarded right after
    // parsing.
    poi.subtype = 0;
    poi.dyPoiAbstractArray.clear();
    // The review list has its own body, which PoiBookMark loads from a separate element. If that
    // body fails to read, the list stays unparsed, but the place still counts as decoded.
    if (poi.ruzaRaduResult && !poi.ruzaRaduResult->base64Data.empty()) {
        const auto& text = poi.ruzaRaduResult->base64Data;
        std::vector<uint8_t> reviewBytes;
        if (auto reviews = mapOfBody(std::string(text.begin(), text.end()), reviewBytes))
            poi.ruzaRaduResult->parseRuzaRaduResultWithXmap(reviews.get());
    }
    return true;
}

bool readableBookmarkedPoi(Poi& poi) {
    const auto& body = poi.base64Data();
    // Decoding runs first, so a place with a good body is filled before the body checks. Those
    // checks only matter when decoding failed. Example: no body, so decode is false and !body is
    // true, giving true.
    return decodeBookmarkedPoi(poi) || !body || body->empty();
}

bool decodeBookmarkedBusLine(BusLine& line) {
    if (line.hasDecode()) return true;
    std::vector<uint8_t> bytes;
    auto map = mapOfBody(line.base64Data, bytes);
    if (!map) return false;
    line.parseBusLineWithXmap(map.get());
    return true;
}

std::shared_ptr<TrafficPlan> decodeBookmarkedPlan(const TrafficPlan& stored) {
    std::vector<uint8_t> bytes;
    auto map = mapOfBody(stored.base64Data, bytes);
    if (!map) return nullptr;
    // A fresh plan each time: reading a body appends its steps.
    auto plan = std::make_shared<TrafficPlan>(stored.trafficPlanType);
    // The stored plan's names, ends, line text, bias, version, aliases and body are copied into
    // the new plan, and the stored plan itself is never changed.
    plan->startName = stored.startName;
    plan->endName = stored.endName;
    plan->startLocation = stored.startLocation;
    plan->endLocation = stored.endLocation;
    plan->busLineInfo = stored.busLineInfo;
    plan->bias = stored.bias;
    plan->dataVersion = stored.dataVersion;
    plan->aliasForBookmark = stored.aliasForBookmark;
    plan->aliasForRecentBrowser = stored.aliasForRecentBrowser;
    plan->base64Data = stored.base64Data;
    plan->parseTrafficPlanWithXmap(map.get());
    return plan;
}
