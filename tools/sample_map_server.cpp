// Serves the region files of a data folder as the map-download server does ("md", "td", "rq")
// on a loopback port, so that a map can fill an empty data folder over the network:
//   sample_map_server RESOURCES DATA [PORT_FILE]
// RESOURCES is the engine resource folder (for the region table), DATA a folder of complete
// region files (with their ".chk" files), e.g. the output of make_sample_map. The server's
// "host:port" is printed and written to PORT_FILE; it runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "tests/support/map_data_server.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sample_map_server RESOURCES DATA [PORT_FILE]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // The engine only names the regions here; its data folder is never read.
    if (int status = qx_init(argv[1], argv[2], 512); status != 0) {
        std::fprintf(stderr, "sample_map_server: engine start failed with %d\n", status);
        return 1;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server's threads start, so only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testing_support::MapDataServer server;
    int regions = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(argv[2], ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".dat") continue;
        const std::string stem = it->path().stem().string();
        const int rid = qx_get_rid_by_dir(stem.c_str());
        if (rid == -1) {
            std::fprintf(stderr, "sample_map_server: %s is no region of the table\n", it->path().c_str());
            continue;
        }
        if (!server.setRegionFromFiles(rid, it->path().string())) {
            std::fprintf(stderr, "sample_map_server: %s or its .chk file is damaged\n", it->path().c_str());
            continue;
        }
        std::printf("region %d: %s\n", rid, it->path().c_str());
        ++regions;
    }
    qx_destroy();
    if (regions == 0) {
        std::fprintf(stderr, "sample_map_server: no region files under %s\n", argv[2]);
        return 1;
    }
    std::printf("map-download server on %s\n", server.downloadMapUrl().c_str());
    std::fflush(stdout);
    if (argc == 4) {
        std::ofstream(argv[3]) << server.host() << "\n";
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::printf("sample_map_server: %zu requests answered\n", server.mapRequests().size());
    return 0;
}
