// The location bubble's place lookup goes to the search server and its answer decides whether the
// bubble offers the place's details.
#include <gtest/gtest.h>

#include "context/server_url_list.h"
#include "context/soft_setting_config.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"
#include "mapscreen/mapview/location_pin_info_view.h"
#include "search/records/poi.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Key 0 holds the code and key 1 the message. Key 2 holds the total, which is the number of places
// (one place gives 1), and the place list.
XValue lookupAnswer(int code, std::vector<XValue> places) {
    const auto total = static_cast<int64_t>(places.size());
    return XValue::map({{0, XValue::integer(code)},
                        {1, XValue::text("ok")},
                        {2, XValue::map({{1, XValue::integer(total)}, {2, testing_support::maps(std::move(places))}})}});
}

// An empty uuid builds a place without an id; the name is fixed.
XValue placeWithUuid(const std::string& uuid) {
    testing_support::PlaceSpec spec;
    spec.uuid = uuid;
    spec.name = "天河城";
    return testing_support::placeMap(spec);
}

TEST(LocationPinLookup, TheAnswerDecidesWhetherTheDetailsButtonShows) {
    struct Case {
        const char* what;
        Answer answer;
        bool detailsShown;
        const char* uuid;  // of the bubble's place afterwards; empty: none
    };
    // Only codes 200 and 201 with a place that has an id show the details button. An empty id, an
    // empty list, code 500 or a bare 500 status all hide it.
    const Case cases[] = {
        {"a place with its id", Answer::map(lookupAnswer(200, {placeWithUuid("c1")})), true, "c1"},
        {"code 201 counts as found", Answer::map(lookupAnswer(201, {placeWithUuid("c2")})), true, "c2"},
        {"a place without an id", Answer::map(lookupAnswer(200, {placeWithUuid("")})), false, ""},
        {"no place", Answer::map(lookupAnswer(200, {})), false, ""},
        {"an error code", Answer::map(lookupAnswer(500, {placeWithUuid("c3")})), false, ""},
        {"an error page", Answer::status(500), false, ""},
    };
    ProtocolServer server;
    testing_support::MapScreenWorld world;
    // The search host setting is pointed at the loopback server, then the URL list is reset so
    // lookups go there.
    world.context->softSettingConfig()->setValue(server.host(), ServerUrlList::kSearchHost.key);
    world.context->serverUrlList()->resetUrlList();
    // One bubble is reused by every case, and it has no delegate.
    auto bubble = LocationPinInfoView::initWithDelegate({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is scripted before the request is sent.
        server.script(ServerUrlList::kNewPoiTrafficPath, c.answer);
        // The count is taken first, so the check below proves this case's request arrived, not an
        // earlier one.
        const size_t before = server.receivedCount(ServerUrlList::kNewPoiTrafficPath);
        bubble->resetLocation(MapPoint{113.3, 23.2}, true);  // a new place: no details offered yet
        bubble->sendreversePoiRequest();
        ASSERT_TRUE(bubble->reverseLocatePoiRequest());
        // Retries included, the answer has been handed over once the request stops loading.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !bubble->reverseLocatePoiRequest()->isLoading(); }, 10));
        ASSERT_GT(server.receivedCount(ServerUrlList::kNewPoiTrafficPath), before);
        auto sent = server.received(ServerUrlList::kNewPoiTrafficPath).back();
        // Every lookup sends dty=6.
        EXPECT_EQ(sent.parameter("dty"), "6");
        EXPECT_EQ(bubble->showDetailButton()->hidden, !c.detailsShown);
        // An empty uuid fails this first-character test, and those cases skip the place check.
        if (*c.uuid) {
            ASSERT_TRUE(bubble->poi());
            EXPECT_EQ(bubble->poi()->uuid, c.uuid);
        }
    }
}

}  // namespace
