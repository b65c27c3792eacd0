// What every start asks for: the bootstrap login, the notices and the suggestion lexicon.
#include "context/server_url_list.h"
#include "protocol/xobject.h"
#include "tests/support/lexicon_answer.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

// A single notice, wrapped in an ok answer under key 2. The array is tagged as holding maps and
// carries one entry whose text names these servers.
XValue notices() {
    return ok({{2, XValue::map({{1, XValue::integer(1)},
                                {2, XValue::array(Xobject::kTagMap,
                                                  {XValue::map({{1, XValue::integer(1)},
                                                                {2, XValue::integer(0)},
                                                                {3, XValue::text("这是本机上的样例服务器")}})})}})}});
}

}  // namespace

void installStartRoads(SampleServers& servers) {
    using namespace testing_support;
    // The bootstrap answer is built once, here at install time, so recommendedApps(servers) is
    // read when installStartRoads runs and not on each request.
    servers.on("/bootstrap/local", Answer::map(XValue::map(
                                       {{3, recommendedApps(servers)}, {4, XValue::text("off")}, {5, XValue::text("on")}})));
    servers.on("/notice/13", Answer::map(notices()));
    // The lexicon comes from the map-download host, as the map data does.
    servers.onDownloadHost(ServerUrlList::kSuggestWordPath,
                           lexiconCake(200, lexiconPackage(1, {{"美食", 12}, {"美食广场", 9}, {"美食街", 8},
                                                               {"体育中心", 7}, {"天河城", 6}})));
    // The descriptions below only label the roads and do not change what is answered.
    servers.road("bootstrap", "the login at start, uploads switched off, payment hand-off switched on");
    servers.road("notices", "one notice naming these sample servers");
    servers.road("suggestion lexicon", "on the map-download host: 美食, 美食广场, 美食街, 体育中心, 天河城");
}

}  // namespace sample
