// Feeds arbitrary bytes as the answer of a map meta or map tile request, in chunks cut where the
// input says: their use of the cake reader, the meta file and the tile range bookkeeping.
// Byte 0 chooses the request (even: meta, odd: tile) and the chunk length; for a tile request
// bytes 1 and 2 give the number and length of the ranges asked; the rest is the answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "mapdata/requests/map_meta_request.h"
#include "mapdata/requests/map_tile_request.h"

namespace {

std::string& documentsFolder() {
    static std::string folder;
    return folder;
}

// A private Documents folder, made once and removed at exit: the meta request writes under it.
const MapDataContext& context() {
    static const MapDataContext made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kovra-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        documentsFolder() = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(documentsFolder(), ec);
        });
        MapDataContext c;
        c.documentsFolder = pattern;
        return c;
    }();
    return made;
}

void feed(DownloadMapRequest& request, std::span<const uint8_t> answer, size_t step) {
    for (size_t at = 0; at < answer.size(); at += step)
        request.didReceiveData(request.connection(), answer.subspan(at, std::min(step, answer.size() - at)));
    request.finishedData(request.connection());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    auto owner = std::make_shared<int>(0);
    const size_t step = data[0] / 2 % 23 + 1;
    if (data[0] % 2 == 0) {
        MapMetaRequest meta(context(), owner, [](int, int) {});
        if (!meta.initMetaFile(2)) return 0;
        feed(meta, std::span<const uint8_t>(data + 1, size - 1), step);
        meta.cancelRequest();
        std::error_code ec;
        std::filesystem::remove(MapMetaRequest::metaFilePath(context().mapDataFolder(), 2), ec);
        return 0;
    }
    MapTileRequest tiles(context(), owner, [](int, int) {}, [](int, int) {});
    for (int k = 0; k < data[1] % 8; ++k) tiles.offLenArray.emplace_back(k * 4096, data[2] % 97 + 1);
    feed(tiles, std::span<const uint8_t>(data + 3, size - 3), step);
    return 0;
}
