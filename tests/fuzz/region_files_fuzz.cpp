// Region files from outside bytes: a downloaded meta file built into a region, or a stored data
// file with its bitmap, then counted, read tile by tile, written and removed. The first input
// byte chooses which.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/data/qx_region_file.h"

namespace {

// One fixed folder, emptied at start; memory-backed when possible.
const std::string& folder() {
    static const std::string path = [] {
        std::error_code ec;
        std::string made = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/kovra-fuzz-region"
                                                                     : "/tmp/kovra-fuzz-region";
        std::filesystem::remove_all(made, ec);
        if (!std::filesystem::create_directories(made + "/country", ec)) abort();
        return made;
    }();
    return path;
}

void put(const std::string& path, const uint8_t* bytes, size_t n) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (n) fwrite(bytes, 1, n, f);
    fclose(f);
}

// The engine over the fuzz folder, knowing only the whole-country region "country/country".
void start() {
    static bool started = [] {
        qx_log_set_listener([](const char*) {});
        qx_init(folder().c_str(), folder().c_str(), 512);  // no resource tables here: set below
        static char name[] = "country";
        g_qx_tables.country.folder = name;
        g_qx_tables.country.region_file = name;
        g_qx_tables.loaded = true;
        return true;
    }();
    (void)started;
}

void exercise() {
    int total = 0, downloaded = 0;
    qx_region_stat(QX_REGION_WHOLE_COUNTRY, &total, &downloaded);
    unsigned char version[6];
    qx_get_local_tile_version(QX_REGION_WHOLE_COUNTRY, version);
    qx_open_region* r = _qx_region_open(QX_REGION_WHOLE_COUNTRY);
    if (!r) return;
    std::vector<unsigned char> bytes;
    std::vector<std::pair<int, std::vector<unsigned char>>> found;
    for (int g = 0; g < r->group_count && found.size() < 64; ++g)
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                qx_region_tile t;
                if (_qx_region_find_tile(r, g, r->groups[g].origin_x + dx, r->groups[g].origin_y + dy, &t) != 0)
                    continue;
                if (_qx_region_read_tile(r, &t, &bytes) == 0) found.push_back({int(t.start), bytes});
            }
    _qx_region_release(r);
    for (const auto& [offset, tile] : found)
        qx_region_write(QX_REGION_WHOLE_COUNTRY, offset, int(tile.size()), tile.data());
    qx_region_stat(QX_REGION_WHOLE_COUNTRY, &total, &downloaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    start();
    const std::string dat = folder() + "/country/country.dat";
    uint8_t mode = data[0] & 1;
    ++data, --size;
    if (mode == 0) {
        const std::string meta = folder() + "/downloadMap-3.meta";
        put(meta, data, size);
        qx_region_init_file(meta.c_str(), QX_REGION_WHOLE_COUNTRY);
    } else {
        // Two length bytes for the bitmap file; the rest is the data file.
        if (size < 2) return 0;
        size_t chk = std::min<size_t>(size - 2, data[0] | data[1] << 8);
        qx_remove_region_data(QX_REGION_WHOLE_COUNTRY);
        put(dat + ".chk", data + 2, chk);
        put(dat, data + 2 + chk, size - 2 - chk);
    }
    exercise();
    qx_remove_region_data(QX_REGION_WHOLE_COUNTRY);
    return 0;
}
