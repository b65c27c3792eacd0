/*
 * Builds seed inputs for the search-answer and map-data-answer fuzzers and stores them in a Seeds
 * map, keyed by the fuzzer's folder plus a seed name. Each seed is a selector byte followed by an
 * encoded answer built with the test-support writers: XValue maps for search answers, and cake
 * streams that wrap a region meta file or tile bytes for map data. The selectors follow the
 * fuzzers' own rules: selector modulo 10 picks the search reader, while for map data the parity of
 * byte 0 picks meta or tile and its half sets the chunk length. addAnswerSeeds is the entry that
 * fills both groups.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/xobject.h"
#include "tests/fuzz/seed_writer/fuzz_seeds.h"
#include "tests/support/cake_writer.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/region_builder.h"
#include "tests/support/route_answer_builder.h"
#include "tests/support/xobject_writer.h"

namespace fuzz_seeds {

namespace {

using namespace testing_support;
using Bytes = std::vector<uint8_t>;

// The answer-reader fuzzers take a selector byte, then the answer.
Bytes selected(uint8_t selector, const Bytes& answer) {
    Bytes out{selector};
    out.insert(out.end(), answer.begin(), answer.end());
    return out;
}

// Puts the body under key 2, beside integer 200 under key 0 and text "ok" under key 1.
XValue answerMap(XValue body) {
    return XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}, {2, std::move(body)}});
}

// The id and type go under keys 1 and 2, ahead of the caller's fields.
XValue notice(int64_t id, int64_t type, Pairs fields) {
    fields.insert(fields.begin(), {{1, XValue::integer(id)}, {2, XValue::integer(type)}});
    return XValue::map(std::move(fields));
}

// Keys 1 to 6 in one map, because readBootstrap hands the same map to the upgrade, promotion,
// server list, promotion list and launch readers.
XValue bootstrap() {
    return XValue::map({
        {1, XValue::map({{1, XValue::integer(7)}, {2, XValue::text("2.0")}, {3, XValue::text("http://up/app")},
                         {4, XValue::text("新功能")}})},
        {2, XValue::map({{4, XValue::text("poi.example:81")}, {5, XValue::text("unreachable.example")}})},
        {3, XValue::map({{1, XValue::array(Xobject::kTagMap, {XValue::map({{1, XValue::text("App")}, {5, XValue::text("i.png")}})})}})},
        {4, XValue::text("off")},
        {5, XValue::text("on")},
        {6, XValue::map({{1, XValue::array(Xobject::kTagMap, {XValue::map({{1, XValue::text("http://launch/p.png")},
                                                                            {2, XValue::text("2026-01-01 00:00:00")},
                                                                            {3, XValue::text("2027-01-01 00:00:00")}})})}})},
    });
}

// Selector 25: reader 5 (routes) asked for bus plans.
constexpr uint8_t kBusRoutes = 25;

// Gives at least one seed to each search reader, 0 to 9; readers 0, 5 and 6 get two each.
void addSearchAnswers(Seeds& seeds) {
    const std::string at = "search_answers/";
    seeds[at + "place_list_page"] = selected(0, fullListPage(3).encode());
    ListPage other;
    other.busLines = busLineAnswer(1, 2, {busLineMap("1路", 9000, {{"体育西路", 113.32, 23.13, {"1路"}}}),
                                          busLineMap("2路", 7000, {})});
    other.cityBounds = cityBounds(113.26, 23.13, {113.0, 113.6}, {22.9, 23.5});
    other.cityList = cityList({{2, 12}, {3, 4}});
    other.scopePicker = std::vector<int64_t>{0, 0, 1, 2};
    other.typePicker = std::vector<int64_t>{1, 0};
    other.statuses = std::vector<int64_t>{1, 0};
    // The second list-page seed carries bus lines, city bounds, the city list, pickers and
    // statuses, so reader 0 also sees those answer kinds.
    seeds[at + "place_list_other_answers"] = selected(0, listPage(other).encode());
    seeds[at + "place_record"] = selected(1, fullPlace(1).encode());
    seeds[at + "place_description"] = selected(2, fullPlace(2).encode());
    seeds[at + "filter_metadata"] =
        selected(3, filterMetadata("1.0", FilterItems{{"全城", std::nullopt}, {"天河", 1}}, FilterItems{{"美食", std::nullopt}},
                                   FilterItems{{"距离", std::nullopt}})
                        .encode());
    // Built by hand rather than with answerMap: status 200 under key 0 and, under key 2, a count
    // of 1 with one full place, with no key 1 text.
    seeds[at + "reverse_locate"] =
        selected(4, XValue::map({{0, XValue::integer(200)},
                                 {2, XValue::map({{1, XValue::integer(1)}, {2, maps({fullPlace(3)})}})}})
                        .encode());
    RouteAnswer plans;
    plans.startName = "体育中心";
    plans.endName = "西门口";
    plans.plans = {busPlan(1, 12), busPlan(2, 8)};
    plans.taxi = std::vector<std::string>{"20分钟", "8公里", "30元"};
    seeds[at + "route_plans"] = selected(kBusRoutes, routeAnswer(plans).encode());
    RouteAnswer stations;
    // Sets only resultType 2 and the start and end station lists, so route reader 5 sees the
    // alternative-station form.
    stations.resultType = 2;
    stations.startStations = {{"体育西路", {113.321, 23.132}}, {"体育中心", {113.322, 23.139}}};
    stations.endStations = {{"西门口", {113.262, 23.128}}};
    seeds[at + "route_alternative_stations"] = selected(kBusRoutes, routeAnswer(stations).encode());
    seeds[at + "bus_lines"] = selected(6, busLineAnswer(1, 2, {busLineMap("12路", 9000, {{"丁", 113.3, 23.1, {"12路"}}}),
                                                               busLineMap("45路", 7000, {})})
                                              .encode());
    // A busLineAnswer with an empty line list and a single stop map.
    seeds[at + "bus_stops"] =
        selected(6, busLineAnswer(2, 1, {}, {stopMap({"体育西路", 113.321, 23.132, {"B1路", "40路"}}, 0)}).encode());
    seeds[at + "city_bounds"] = selected(7, cityBounds(113.26, 23.13, {113.0, 113.6}, {22.9, 23.5}).encode());
    seeds[at + "notices"] = selected(
        8, answerMap(XValue::map({{1, XValue::integer(2)},
                                  {2, XValue::array(Xobject::kTagMap,
                                                    {notice(11, 0, {{3, XValue::text("春节")}, {5, XValue::text("http://n/b.png")},
                                                                    {6, XValue::text("http://n/page")}, {7, XValue::text("活动")}}),
                                                     notice(12, 1, {{3, XValue::text("内部")}})})},
                                  {3, XValue::text("info")}}))
               .encode());
    // Selector 9 falls to the default case, readBootstrap.
    seeds[at + "bootstrap"] = selected(9, bootstrap().encode());
}

// Byte 0 chooses the request (even: meta, odd: tile) and the chunk length; a tile answer's bytes
// 1 and 2 ask one range of 11 bytes.
void addMapDataAnswers(Seeds& seeds) {
    const std::string at = "map_data_answers/";
    const Bytes meta = buildRegion(simpleRegionSpec({4, 3})).metaFile();
    // Selector 8 is even, so this is a meta request, with chunk length 8 / 2 % 23 + 1 = 5; the
    // byte stream is the built region's meta file.
    seeds[at + "meta_answer"] = selected(8, CakeWriter().response(200).byteStream(meta).bytes());
    // Selector 2 is also a meta request, with chunk length 2, and carries only a 404 status.
    seeds[at + "meta_failed"] = selected(2, CakeWriter().response(404, "no such region").bytes());
    Bytes tile(11);
    // The tile bytes are 1, 10, 19 and so on, i * 9 + 1.
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<uint8_t>(i * 9 + 1);
    // Bytes 1 and 10 ask 1 % 8 = 1 range at offset 0 with length 10 % 97 + 1 = 11, matching the
    // eleven tile bytes.
    Bytes tileAnswer{1, 10};
    // The stream carries the first ten tile bytes passed through withCheckByte.
    const Bytes cake = CakeWriter().response(200).byteStream(withCheckByte(Bytes(tile.begin(), tile.end() - 1))).bytes();
    tileAnswer.insert(tileAnswer.end(), cake.begin(), cake.end());
    // Selector 9 is odd, so this is a tile request, with chunk length 9 / 2 % 23 + 1 = 5.
    seeds[at + "tile_answer"] = selected(9, tileAnswer);
    // Bytes 2 and 4 ask two ranges of 4 % 97 + 1 = 5 bytes each, at offsets 0 and 4096.
    Bytes failed{2, 4};
    const Bytes refused = CakeWriter().response(404, "version changed").bytes();
    failed.insert(failed.end(), refused.begin(), refused.end());
    // Selector 3 is a tile request with chunk length 2, and its answer is a 404 refusal.
    seeds[at + "tile_failed"] = selected(3, failed);
}

}  // namespace

// Search seeds come first, then map-data seeds; their key prefixes differ, so neither group
// overwrites the other.
void addAnswerSeeds(Seeds& seeds) {
    addSearchAnswers(seeds);
    addMapDataAnswers(seeds);
}

}  // namespace fuzz_seeds
