// Writing downloaded ranges into a region file: a tile answer of about 2 MB, arriving in 16 KB
// chunks, decoded and written range by range through the engine facade.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/map_engine.h"
#include "engine/base/qx_cache.h"
#include "engine/draw/qx_render.h"
#include "mapdata/requests/map_tile_request.h"
#include "context/server_url_list.h"
#include "tests/support/cake_writer.h"
#include "tests/support/folder_map_engine_environment.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testing_support;

// Region 2 of the test country: 2,000 tiles of 100 to 2,000 bytes, all missing.
struct Fixture {
    TempDir dir;
    std::shared_ptr<MapEngine> engine;
    BuiltRegion region;
    std::vector<qxOffsetLength> ranges;  // the engine's missing runs, as the renderer asks
    std::vector<uint8_t> answer;
    Fixture() {
        ResourceBuilder::smallCountry().write(dir / "res");
        auto env = std::make_shared<testing_support::FolderMapEngineEnvironment>();
        env->resources = (dir / "res").string();
        env->documents = (dir / "docs").string();
        engine = std::make_shared<MapEngine>(env);
        RegionSpec spec = simpleRegionSpec({0, 0});
        for (int i = 0; i < 2000; ++i)
            spec.groups[0].tiles.push_back(
                {uint32_t(i), 0,
                 withCheckByte(std::vector<uint8_t>(size_t(100 + (i * 53) % 1900), uint8_t(i)))});
        region = buildRegion(spec);
        std::set<int> all;
        for (int i = 0; i < int(region.tiles.size()); ++i) all.insert(i);
        writeRegionFiles((dir / "docs" / "mapdata" / "guangdong" / "guangzhou.dat").string(),
                         region, all);
        // Runs of 20 tiles, like lost-data records of a few tiles each.
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < region.tiles.size(); i += 20) {
            const auto& first = region.tiles[i];
            const auto& last = region.tiles[std::min(i + 19, region.tiles.size() - 1)];
            const uint32_t length = last.offset + last.length - first.offset;
            ranges.emplace_back(int32_t(first.offset), int32_t(length));
            stream.insert(stream.end(), region.dataFile.begin() + first.offset,
                          region.dataFile.begin() + first.offset + length);
        }
        answer = CakeWriter().response(200).byteStream(stream).bytes();
    }
};

void BM_TileAnswerWrittenIntoRegion(benchmark::State& state) {
    Fixture f;  // per run: the engine stops before the process-wide tables go
    MapDataContext context{std::make_shared<ServerUrlList>(), f.engine, (f.dir / "docs").string()};
    auto owner = std::make_shared<int>(0);
    MapTileRequest tiles(context, owner, nullptr, nullptr);
    DownloadMapRequest& request = tiles;
    const size_t chunk = size_t(state.range(0));
    for (auto _ : state) {
        tiles.rid = 2;
        tiles.offLenArray.assign(f.ranges.begin(), f.ranges.end());
        for (size_t at = 0; at < f.answer.size(); at += chunk) {
            const size_t n = std::min(chunk, f.answer.size() - at);
            request.didReceiveData(request.connection(), std::span(f.answer).subspan(at, n));
        }
        request.finishedData(request.connection());
        benchmark::DoNotOptimize(tiles.offLenArray.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.answer.size()));
}
BENCHMARK(BM_TileAnswerWrittenIntoRegion)
    ->Arg(16 << 10)
    ->Arg(1 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
