// The search server's side of the location bubble's place lookups, for the map-screen scenarios:
// lookups are answered with one place, the other requests that share the path find nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/server_url_list.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "mapscreen/mapview/location_pin_info_view.h"
#include "mapscreen/mapview/map_view.h"
#include "search/records/poi.h"
#include "search/requests/reverse_locate_poi_request.h"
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

// The bubble of a tapped map label: it shows the label's name, has looked that name up on the
// search server once, and offers the place of the answer. (Call under ASSERT_NO_FATAL_FAILURE.)
inline void expectLabelLookedUp(MapView& map, const ProtocolServer& search, const std::string& name,
                                const std::string& uuid) {
    ASSERT_TRUE(map.locationPinInfoViewShowing);
    auto bubble = map.locationPinInfoView();
    EXPECT_EQ(name, bubble->nameLabel()->text);
    ASSERT_TRUE(bubble->reverseLocatePoiRequest());
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !bubble->reverseLocatePoiRequest()->isLoading(); }, 10));
    ASSERT_EQ(1u, placeLookups(search).size());
    EXPECT_EQ(name, placeLookups(search).front().parameter("k"));
    EXPECT_FALSE(bubble->showDetailButton()->hidden);
    ASSERT_TRUE(bubble->poi());
    EXPECT_EQ(uuid, bubble->poi()->uuid);
}

}  // namespace testing_support
