// Every server the program talks to, with sample answers, on loopback ports, so that the program
// can be used on the sample region: bootstrap, notices, place search and the suggestion lexicon,
// the position lookup, bus routes, bus lines and stops, and the region's map data (served as the
// map-download server does, "md", "td", "rq", so that a map fills an empty data folder over the
// network).
//   sample_servers RESOURCES DATA [HOSTS_FILE]
// RESOURCES is the engine resource folder (for the region table), DATA a folder of complete
// region files with their ".chk" files (e.g. the output of make_sample_map). The first line
// printed (and HOSTS_FILE) holds the program's options that reach the servers ("--host
// KIND=127.0.0.1:PORT" …; "download=" is the map-download server alone). The servers bind
// 127.0.0.1 only and run until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/qx_frame.h"
#include "engine/data/qx_cities.h"
#include "protocol/xobject.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/map_data_server.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"
#include "tests/support/route_answer_builder.h"
#include "tests/support/sample_city.h"

namespace {

using namespace testing_support;
using Answer = ProtocolServer::Answer;
using Received = ProtocolServer::Received;

constexpr const char* kSearchPath = "/ruvarovir/local";

XValue ok(Pairs extra = {}) {
    Pairs pairs{{0, XValue::integer(200)}, {1, XValue::text("ok")}};
    for (auto& p : extra) pairs.push_back(std::move(p));
    return XValue::map(std::move(pairs));
}

// Places of the sample region: eateries around its centre, named after what was asked.
XValue place(int n, const std::string& kind) {
    static const char* const names[] = {"陶陶居", "点都德", "炳胜", "广州酒家", "银灯食府", "惠食佳",
                                        "南信", "利苑", "莲香楼", "泮溪酒家", "大同酒家", "北园"};
    PlaceSpec spec;
    spec.uuid = "sample-" + std::to_string(n);
    spec.name = std::string(names[n % 12]) + (kind.empty() ? "" : "(" + kind + ")");
    spec.longitude = kSampleCityLongitude + ((n % 4) - 1.5) * 0.0012;
    spec.latitude = kSampleCityLatitude + ((n / 4) - 1) * 0.0011;
    spec.address = "广州市天河区示例路" + std::to_string(n + 1) + "号";
    spec.distanceInfo = std::to_string(120 + 85 * n) + "米";
    spec.property = 0;
    spec.description = Pairs{{1, XValue::integer(7)},
                             {5, texts({"粤菜", "茶餐厅"})},
                             {8, XValue::text("4.5")},
                             {9, XValue::text("样例数据：一家老字号餐厅，主营早茶点心与烧腊。")},
                             {12, texts({"美食", "餐馆"})},
                             {13, XValue::integer(60 + n * 5)}};
    return placeMap(spec);
}

XValue placePage(const std::string& word, int count) {
    ListPage page;
    ResultGroup group;
    for (int n = 0; n < count; ++n) group.places.push_back(place(n, ""));
    group.total = count;
    group.keyInfo = word;
    page.b = group;
    page.cityMeta = filterMetadata("s1", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"越秀区", -1}});
    page.countryMeta = filterMetadata("s2", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}},
                                      FilterItems{{"默认", -1}, {"距离", -1}});
    return listPage(page);
}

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
        for (const auto& stop : stops()) found.push_back(stopMap(stop, index++));
        return busLineAnswer(2, static_cast<int64_t>(found.size()), {}, std::move(found));
    }
    std::vector<XValue> lines = {busLineMap("B1路(体育中心-天河城)", 18200, stops()),
                                 busLineMap("B2路(体育中心-天河城)", 12400, stops()),
                                 busLineMap("18路(体育西路-天河城)", 9600, stops())};
    return busLineAnswer(1, static_cast<int64_t>(lines.size()), std::move(lines));
}

XValue routes(const Received& r) {
    RouteAnswer answer;
    answer.startName = r.parameter("sn").value_or("起点");
    answer.endName = r.parameter("en").value_or("终点");
    for (int n = 1; n <= 3; ++n) answer.plans.push_back(busPlan(n, 40));
    answer.taxi = std::vector<std::string>{"15分钟", "5公里", "20元"};
    return routeAnswer(answer);
}

// One address for many kinds of request, told apart by their action type and data type.
Answer searchAnswer(const Received& r) {
    const std::string at = r.parameter("at").value_or("");
    if (at == "t") return Answer::map(routes(r));
    if (at == "b") return Answer::map(busLines(r));
    if (at == "s") {
        const std::string dty = r.parameter("dty").value_or("");
        // The places at a position (the position lookup) and a search by word.
        if (dty == "6") return Answer::map(placePage("", 3));
        if (dty == "11" || dty == "24" || dty == "4") return Answer::map(ok());
        return Answer::map(placePage(r.parameter("k").value_or(""), 12));
    }
    return Answer::map(ok());
}

XValue notices() {
    return ok({{2, XValue::map({{1, XValue::integer(1)},
                                {2, XValue::array(Xobject::kTagMap,
                                                  {XValue::map({{1, XValue::integer(1)},
                                                                {2, XValue::integer(0)},
                                                                {3, XValue::text("这是本机上的样例服务器")}})})}})}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sample_servers RESOURCES DATA [HOSTS_FILE]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    if (int status = qx_init(argv[1], argv[2], 512); status != 0) {
        std::fprintf(stderr, "sample_servers: engine start failed with %d\n", status);
        return 1;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the servers' threads start, so only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    MapDataServer maps;
    int regions = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(argv[2], ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".dat") continue;
        const int rid = qx_get_rid_by_dir(it->path().stem().string().c_str());
        if (rid == -1) {
            std::fprintf(stderr, "sample_servers: %s is no region of the table\n", it->path().c_str());
            continue;
        }
        if (!maps.setRegionFromFiles(rid, it->path().string())) {
            std::fprintf(stderr, "sample_servers: %s or its .chk file is damaged\n", it->path().c_str());
            continue;
        }
        ++regions;
    }
    qx_destroy();
    if (regions == 0) {
        std::fprintf(stderr, "sample_servers: no region files under %s\n", argv[2]);
        return 1;
    }

    ProtocolServer server;
    server.script("/bootstrap/local", Answer::map(XValue::map({{4, XValue::text("off")}})));
    server.script("/notice/13", Answer::map(notices()));
    server.script("/suggest_lexicon",
                  Answer::raw(lexiconCake(200, lexiconPackage(1, {{"美食", 12}, {"美食广场", 9}, {"美食街", 8},
                                                                   {"体育中心", 7}, {"天河城", 6}}))));
    server.respond(kSearchPath, searchAnswer);
    for (const char* path : {"/melon/user", "/hotelorder/13", "/thirdparty/13", "/download/13"})
        server.script(path, Answer::map(ok()));

    const std::string hosts = "--host download=" + maps.host() + " --host search=" + server.host() +
                              " --host user=" + server.host() + " --host notice=" + server.host() +
                              " --host file=" + server.host() + " --host upload=" + server.host() +
                              " --host bootstrap=" + server.host();
    std::printf("%s\n", hosts.c_str());
    std::fflush(stdout);
    if (argc == 4) std::ofstream(argv[3]) << hosts << "\n";
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::printf("sample_servers: %zu map and %zu other requests answered\n", maps.mapRequests().size(),
                server.receivedCount());
    return 0;
}
