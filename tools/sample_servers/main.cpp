// Every server the program talks to, with sample answers, on loopback ports, so that the program
// can be used on the sample region. Each road file (…_roads.cpp) answers one family of requests;
// the region's map data is served as the map-download server does ("md", "td", "rq"), so that a
// map fills an empty data folder over the network.
//   sample_servers RESOURCES DATA [HOSTS_FILE]
//   sample_servers --list
// RESOURCES is the engine resource folder (for the region table), DATA a folder of complete
// region files with their ".chk" files (e.g. the output of make_sample_map). The first line
// printed (and HOSTS_FILE) holds the program's options that reach the servers ("--host
// KIND=127.0.0.1:PORT" …; "download=" is the map-download server alone). The servers bind
// 127.0.0.1 only and run until SIGINT or SIGTERM. `--list` prints the roads answered.
// The order and partner services speak HTTPS with a certificate made at start, written as
// "cert.pem" (its key "key.pem") next to HOSTS_FILE (else into a folder removed at the end); the
// options name it as the certificate the program trusts for loopback servers.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "context/server_url_list.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_cities.h"
#include "protocol/http_connection.h"
#include "tests/support/map_data_server.h"
#include "tests/support/protocol_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"
#include "tools/sample_servers/roads.h"

namespace {

// `secure` answers the services reached over HTTPS.
void installRoads(sample::SampleServers& servers, sample::SampleServers& secure) {
    sample::installStartRoads(servers);
    sample::installSearchRoads(servers);
    sample::installAccountRoads(servers);
    sample::installChannelRoads(servers);
    sample::installChannelItemRoads(servers);
    sample::installRouteRoads(servers);
    sample::installMiscRoads(servers);
    sample::installReportRoads(servers);
    sample::installHotelRoads(servers, secure);
}

// The roads, one a line: what `--list` prints.
int listRoads() {
    testing_support::ProtocolServer server, secureServer;
    sample::SampleServers servers(server), secure(secureServer);
    installRoads(servers, secure);
    std::printf("map data: the sample region's blocks, as the map-download server sends them\n");
    for (const auto* roads : {&servers, &secure})
        for (const auto& [name, what] : roads->roads()) std::printf("%s: %s\n", name.c_str(), what.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) return listRoads();
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sample_servers RESOURCES DATA [HOSTS_FILE]\n       sample_servers --list\n");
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

    testing_support::MapDataServer maps;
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
    std::map<int, std::string> cityLatinNames, cityNames;
    for (int id = 0; id < 4096; ++id) {
        const qx_city* city = qx_city_record(id);
        if (!city || city->id != id || !city->latin || !*city->latin) continue;
        cityLatinNames[id] = city->latin;
        cityNames[id] = city->name ? city->name : city->latin;
    }
    qx_destroy();
    if (regions == 0) {
        std::fprintf(stderr, "sample_servers: no region files under %s\n", argv[2]);
        return 1;
    }

    // A throw-away certificate: next to the hosts file, or in a folder of this run alone.
    std::optional<testing_support::TempDir> certificateFolder;
    fs::path certificateDir;
    if (argc == 4) {
        certificateDir = fs::absolute(argv[3]).parent_path();
    } else {
        certificateFolder.emplace();
        certificateDir = certificateFolder->path();
    }
    testing_support::TestCertificate made;
    try {
        made = testing_support::TestCertificate::makeIn(certificateDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample_servers: no certificate in %s: %s\n", certificateDir.c_str(), e.what());
        return 1;
    }
    const std::string certificate = made.certificateFile;

    testing_support::ProtocolServer server;
    testing_support::ProtocolServer secureServer(
        testing_support::LoopbackServer::Tls{made.certificateFile, made.privateKeyFile});
    sample::SampleServers servers(server), secure(secureServer);
    servers.cityLatinNames = std::move(cityLatinNames);
    servers.cityNames = std::move(cityNames);
    installRoads(servers, secure);
    for (const auto& [path, bytes] : servers.downloadHostAnswers())
        maps.LoopbackServer::answer(path, 200, std::string(bytes.begin(), bytes.end()));

    const std::string secureBase = "https://" + secureServer.host();
    std::string hosts = "--host download=" + maps.host() + " --host search=" + server.host() +
                              " --host user=" + server.host() + " --host notice=" + server.host() +
                              " --host file=" + server.host() + " --host upload=" + server.host() +
                              " --host bootstrap=" + server.host() + " --setting " +
                              ServerUrlList::kHotelOrderBaseKey + "=" + secureBase + " --setting " +
                              ServerUrlList::kThirdPartyBaseKey + "=" + secureBase + " --setting " +
                              HttpConnection::kLoopbackCertificateKey + "=" + certificate;
    for (const std::string& option : servers.options()) hosts += " " + option;
    std::printf("%s\n", hosts.c_str());
    std::fflush(stdout);
    if (argc == 4) std::ofstream(argv[3]) << hosts << "\n";
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::printf("sample_servers: %zu map and %zu other requests answered\n", maps.mapRequests().size(),
                server.receivedCount() + secureServer.receivedCount());
    return 0;
}
