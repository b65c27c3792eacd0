// Place search, the position lookup and bus lines over the sample region.
#include <string>
#include <vector>

#include "tests/support/place_answer_builder.h"
#include "tests/support/route_answer_builder.h"
#include "tests/support/sample_city.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

}  // namespace

// Places of the sample region: eateries around its centre. The names are made up.
testing_support::PlaceSpec samplePlace(int n, const std::string& kind) {
    // Twelve names, picked by n % 12: the pages built below use n from 0 to 11, so each name
    // appears once there, and a higher n would repeat them.
    static const char* const names[] = {"云杉茶居", "青禾点心铺", "半山粤菜馆", "溪畔酒家", "银杏食府", "晴川小馆",
                                        "南巷甜品", "松间茶楼", "枫桥烧腊", "月湾海鲜", "竹里私房菜", "北坡面馆"};
    PlaceSpec spec;
    spec.uuid = "sample-" + std::to_string(n);
    spec.name = std::string(names[n % 12]) + (kind.empty() ? "" : "(" + kind + ")");
    // The twelve places form a grid of four columns by three rows around the centre. Columns come
    // from n % 4, offset by -1.5 to 1.5 steps of 0.0012; rows come from n / 4, offset by -1 to 1
    // steps of 0.0011. For example, n = 5 gives column 1 (-0.0006) and row 1 (0).
    spec.longitude = kSampleCityLongitude + ((n % 4) - 1.5) * 0.0012;
    spec.latitude = kSampleCityLatitude + ((n / 4) - 1) * 0.0011;
    spec.address = "广州市天河区示例路" + std::to_string(n + 1) + "号";
    // Distances grow 85 metres per place: n = 0 gives 120米 and n = 11 gives 1055米. All of them
    // stay in metres.
    spec.distanceInfo = std::to_string(120 + 85 * n) + "米";
    spec.property = 0;
    spec.extra = {{18, XValue::integer(1)}};  // reviews with the restaurant form
    spec.description = Pairs{{1, XValue::integer(7)},
                             {5, texts({"粤菜", "茶餐厅"})},
                             {8, XValue::text("4.5")},
                             {9, XValue::text("样例数据：一家虚构的餐厅，主营早茶点心与烧腊。")},
                             {12, texts({"美食", "餐馆"})},
                             {13, XValue::integer(60 + n * 5)}};
    // Only the first place carries the channel entries.
    if (n == 0) spec.abstracts = placeChannelEntries();
    return spec;
}

namespace {

XValue place(int n, const std::string& kind) { return placeMap(samplePlace(n, kind)); }

XValue placePage(const std::string& word, int count) {
    ListPage page;
    ResultGroup group;
    // Each place gets the uuid sample-n for n from 0 to count - 1. The kind is empty, so no name
    // gets a bracketed suffix.
    for (int n = 0; n < count; ++n) group.places.push_back(place(n, ""));
    group.total = count;
    group.keyInfo = word;
    page.b = group;
    page.cityMeta = filterMetadata("s1", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"越秀区", -1}});
    page.countryMeta = filterMetadata("s2", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}},
                                      FilterItems{{"默认", -1}, {"距离", -1}});
    return listPage(page);
}

// Three stops. Each line name (B1路, B2路, 18路) appears at exactly two of them.
std::vector<StopSpec> stops() {
    const double lon = kSampleCityLongitude, lat = kSampleCityLatitude;
    return {{"体育中心", lon - 0.003, lat - 0.002, {"B1路", "B2路"}},
            {"体育西路", lon, lat, {"B1路", "18路"}},
            {"天河城", lon + 0.003, lat + 0.002, {"B2路", "18路"}}};
}

XValue busLines(const Received& r) {
    // "bty" asks for the stops near a point; otherwise lines by name.
    if (r.parameter("bty").value_or("0") != "0") {
        std::vector<XValue> found;
        int index = 0;
        // Stops are indexed from 0 in the order that stops() lists them.
        for (const auto& stop : stops()) found.push_back(stopMap(stop, index++));
        return busLineAnswer(2, static_cast<int64_t>(found.size()), {}, std::move(found));
    }
    // Every line is given the same three stops, whatever its name says.
    std::vector<XValue> lines = {busLineMap("B1路(体育中心-天河城)", 18200, stops()),
                                 busLineMap("B2路(体育中心-天河城)", 12400, stops()),
                                 busLineMap("18路(体育西路-天河城)", 9600, stops())};
    return busLineAnswer(1, static_cast<int64_t>(lines.size()), std::move(lines));
}

Answer search(const Received& r) {
    // The places at a position (the position lookup) and a search by word.
    const std::string dty = r.parameter("dty").value_or("");
    // dty 6 answers three places with an empty key word. dty 11, 24 and 4 get a bare ok. Any other
    // value, or no dty at all, is a search by the word in k with twelve places.
    if (dty == "6") return Answer::map(placePage("", 3));
    if (dty == "11" || dty == "24" || dty == "4") return Answer::map(ok());
    return Answer::map(placePage(r.parameter("k").value_or(""), 12));
}

}  // namespace

void installSearchRoads(SampleServers& servers) {
    // Both handlers sit on the search path and are told apart by their second argument, "s" or
    // "b".
    servers.on(kSearchPath, "s", "", search);
    servers.on(kSearchPath, "b", "", [](const Received& r) { return Answer::map(busLines(r)); });
    servers.road("place search", "a dozen made-up eateries near the sample centre for any word, with area and "
                                 "category filters; the position lookup (three places)");
    servers.road("bus lines and stops", "B1路, B2路 and 18路 by name; their three stops near a point");
}

}  // namespace sample
