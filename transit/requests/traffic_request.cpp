/*
 * Builds the query for bus, car or walking routes between two places and parses the answer into a
 * TrafficResult. The query appends the route kind, the bias for car routes only, whichever end
 * names and points are set, and then the paging fields. The answer is parsed with the plan type
 * that matches the route kind and with the two end points, and then the request's bias is copied
 * onto it.
 */
#include "transit/requests/traffic_request.h"

#include <cstdio>

TrafficRequest::TrafficRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    at = "t";
    v = 13;
    requestUrl = searchServiceUrl();
}

// Maps the request type to the plan type: kCar 2 becomes 3, kWalking 3 becomes 1, and kBus or any
// other value becomes 2.
int32_t TrafficRequest::getTrafficPlanType() const {
    switch (type) {
        case kCar: return 3;
        case kWalking: return 1;
        default: return 2;
    }
}

void TrafficRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    std::string& p = requestParameter_;
    p += "&type=" + std::to_string(type);
    if (type == kCar) p += "&bias=" + std::to_string(bias);
    if (startName) p += "&sn=" + withoutParameterBreaks(*startName);
    if (endName) p += "&en=" + withoutParameterBreaks(*endName);
    char piece[128];
    // A zero or negative coordinate leaves that end without a point, so only its name is sent.
    if (startLocation.x > 0 && startLocation.y > 0) {
        std::snprintf(piece, sizeof piece, "&sx=%f&sy=%f", static_cast<double>(startLocation.x),
                      static_cast<double>(startLocation.y));
        p += piece;
    }
    if (endLocation.x > 0 && endLocation.y > 0) {
        std::snprintf(piece, sizeof piece, "&ex=%f&ey=%f", static_cast<double>(endLocation.x),
                      static_cast<double>(endLocation.y));
        p += piece;
    }
    // With the defaults this appends "&i=0&s=5&w=1".
    std::snprintf(piece, sizeof piece, "&i=%d&s=%d&w=%d", i, s, w);
    p += piece;
}

void TrafficRequest::resetParaForNewRequest() {
    // The base reset runs first, and then a fresh result replaces the last answer so parsing never
    // appends to it.
    BaseRequest::resetParaForNewRequest();
    setResult(std::make_shared<TrafficResult>());
}

void TrafficRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = trafficResult();
    if (!map || data.empty() || !held) return;
    held->parseTrafficResultWithXmap(map.get(), data, getTrafficPlanType(), startLocation, endLocation);
    // The bias is copied so the result records which car preference produced it.
    held->setBias(bias);
}
