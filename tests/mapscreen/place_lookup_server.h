// The search server's side of the location bubble's place lookups, for the map-screen scenarios:
// lookups are answered with one place, the other requests that share the path find nothing.
#pragma once

#include <string>
#include <vector>

#include "context/server_url_list.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"
#include "tests/support/xobject_writer.h"

namespace testing_support {

inline void answerPlaceLookups(ProtocolServer& search, const std::string& uuid, const std::string& name) {
    PlaceSpec place;
    place.uuid = uuid;
    place.name = name;
    const auto found = ProtocolServer::Answer::map(
        XValue::map({{0, XValue::integer(200)},
                     {1, XValue::text("ok")},
                     {2, XValue::map({{1, XValue::integer(1)}, {2, maps({placeMap(place)})}})}}));
    search.respond(ServerUrlList::kNewPoiTrafficPath, [found](const ProtocolServer::Received& r) {
        return r.parameter("dty") == "6" ? found : ProtocolServer::Answer::status(404);
    });
}

// The lookups among what reached the search path.
inline std::vector<ProtocolServer::Received> placeLookups(const ProtocolServer& search) {
    std::vector<ProtocolServer::Received> found;
    for (auto& r : search.received(ServerUrlList::kNewPoiTrafficPath))
        if (r.parameter("dty") == "6") found.push_back(r);
    return found;
}

}  // namespace testing_support
