// A 20-place list page: answer decode alone next to decode plus place parsing (goal: at most
// 2x); and a route answer of 5 plans of 3,000 points each parsed into plans (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include "protocol/decode_xobject.h"
#include "protocol/encrypt_algorithm.h"
#include "search/records/poi_list_result.h"
#include "tests/support/answer_framing.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/route_answer_builder.h"
#include "transit/records/traffic_result.h"

using namespace testing_support;

namespace {

// A page of 20 places with full descriptions, reviews and abstracts, as it arrives.
const std::vector<uint8_t>& placePageBody() {
    // Built on the first call only and then reused. Twenty full places are listed under a total of
    // 200, encoded, then framed the way an answer arrives.
    static const std::vector<uint8_t> body = [] {
        ListPage page;
        ResultGroup b;
        for (int n = 0; n < 20; ++n) b.places.push_back(fullPlace(n));
        b.total = 200;
        page.b = b;
        return frameAnswer(listPage(page).encode());
    }();
    return body;
}

// Five bus plans of 3,000 points each. The bytes are encoded but not framed, so they go straight
// to the decoder without decryption.
const std::vector<uint8_t>& routeAnswerBytes() {
    static const std::vector<uint8_t> bytes = [] {
        RouteAnswer answer;
        answer.startName = "体育中心";
        answer.endName = "西门口";
        for (int n = 1; n <= 5; ++n) answer.plans.push_back(busPlan(n, 3000));
        answer.taxi = std::vector<std::string>{"30分钟", "12公里", "40元"};
        return routeAnswer(answer).encode();
    }();
    return bytes;
}

// Decrypts and decompresses, then decodes. A failure at either step leaves map null and marks the
// run as failed.
void BM_PlaceListPageDecode(benchmark::State& state) {
    for (auto _ : state) {
        auto plain = EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(placePageBody());
        auto map = plain ? xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(*plain)) : nullptr;
        if (!map) state.SkipWithError("page not decoded");
        benchmark::DoNotOptimize(map.get());
    }
}
BENCHMARK(BM_PlaceListPageDecode)->Unit(benchmark::kMicrosecond);

// Repeats the decode above and then parses the places. The difference from BM_PlaceListPageDecode
// is the parsing cost that the 2x goal measures.
void BM_PlaceListPageDecodeAndParse(benchmark::State& state) {
    for (auto _ : state) {
        auto plain = EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(placePageBody());
        auto map = plain ? xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(*plain)) : nullptr;
        PoiSearchResult result(1);
        if (map) result.parseDataListResultWithXmap(map.get(), *plain);
        // Fewer than 20 parsed places means the page was not fully read.
        if (result.dataListArray.size() != 20) state.SkipWithError("page not parsed");
        benchmark::DoNotOptimize(result.dataListArray.data());
    }
}
BENCHMARK(BM_PlaceListPageDecodeAndParse)->Unit(benchmark::kMicrosecond);

// Decoding happens once before the loop, so only parsing into plans is timed.
void BM_RouteAnswerParse(benchmark::State& state) {
    const auto& bytes = routeAnswerBytes();
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    for (auto _ : state) {
        TrafficResult result;
        result.parseTrafficResultWithXmap(map.get(), bytes, 2, {}, {});
        if (result.trafficPlanArray.size() != 5) state.SkipWithError("route not parsed");
        benchmark::DoNotOptimize(result.trafficPlanArray.data());
    }
    // Reports the encoded size, so the time can be read against the number of bytes.
    state.counters["answer_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RouteAnswerParse)->Unit(benchmark::kMicrosecond);

// Decodes inside the loop. Taking BM_RouteAnswerParse away from this gives the cost of decoding
// alone.
void BM_RouteAnswerDecodeAndParse(benchmark::State& state) {
    const auto& bytes = routeAnswerBytes();
    for (auto _ : state) {
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        TrafficResult result;
        result.parseTrafficResultWithXmap(map.get(), bytes, 2, {}, {});
        benchmark::DoNotOptimize(result.trafficPlanArray.data());
    }
}
BENCHMARK(BM_RouteAnswerDecodeAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
