/*
 * Builds a bus request between two fixed stop names whose result is parsed from an encoded route
 * answer, as a server reply would be. Screens can then show plans without sending a request.
 */
#include "tools/screen_tour/route_request.h"

#include "protocol/decode_xobject.h"
#include "transit/requests/traffic_request.h"

std::shared_ptr<TrafficRequest> answeredBusRequest(const testing_support::RouteAnswer& answer) {
    std::vector<uint8_t> bytes = testing_support::routeAnswer(answer).encode();
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    auto request = std::make_shared<TrafficRequest>();
    request->type = TrafficRequest::kBus;
    request->startName = "体育中心";
    request->endName = "西门口";
    auto result = std::make_shared<TrafficResult>();
    result->parseTrafficResultWithXmap(map.get(), bytes, 2, {}, {});
    request->setResult(result);
    return request;
}
