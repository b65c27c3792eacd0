// The hotel detail's hot paths: 40 photos of 600 x 900 from a loopback server with 5 download
// workers against 1; the main thread's share of one arrival (read back, decode, fade in); the
// stay picker's 30 x 10 rows built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/support/phone_world.h"
#include "hotel/screens/hotel_pickers.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "protocol/images/img_cache.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"

namespace {

using testing_support::MapScreenWorld;
using testing_support::ProtocolServer;

// Produces a 600 x 900 JPEG of one flat colour at quality 0.8; the red channel rises by 0.01 per
// n.
std::vector<uint8_t> roomPhoto(int n) {
    kit::ImageContext bitmap({600, 900}, 1, true);
    bitmap.context().setFillColor(kit::Color{0.2f + 0.01f * n, 0.4f, 0.6f, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, 600, 900));
    return bitmap.image()->jpegData(0.8f);
}

// Each photo answers after 30 ms, as a distant server would.
void BM_FortyPhotosDownloaded(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    ProtocolServer server;
    const auto body = roomPhoto(1);
    std::vector<PoiPicture> pictures;
    for (int n = 0; n < 40; ++n) {
        const std::string path = "/photo/p" + std::to_string(n) + ".jpg";
        // Each path's handler sleeps 30 ms and then returns the same body, which the lambda
        // captures by value.
        server.respond(path, [body](const ProtocolServer::Received&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return ProtocolServer::Answer::raw(body);
        });
        pictures.push_back(PoiPicture{"图", server.url(path)});
    }
    const auto cache = w.context->imgCache();
    for (auto _ : state) {
        // Every picture's cached file is deleted before each round, so all 40 must be downloaded
        // again.
        for (const auto& p : pictures) std::filesystem::remove(cache->imgCacheDirName() / *ImgCache::cacheFileName(*p.picUrl));
        // The worker count comes from the argument, which is 1 or 5 according to the registration
        // below.
        auto downloads = std::make_shared<PhotoDownloads>(pictures, cache, static_cast<size_t>(state.range(0)));
        size_t arrived = 0;
        // Arrivals are counted, and the main loop runs until all 40 are in or 60 seconds have
        // passed.
        downloads->arrived = [&arrived](const std::string&) { ++arrived; };
        for (int n = 0; n < 40; ++n) PhotoDownloads::requestImageFromUrl(downloads, n);
        kit::RunLoop::main().runUntil([&] { return arrived == 40; }, 60);
        // After the downloads object is released, the loop is run until idle, so work queued in
        // this round is done before the next round deletes files.
        downloads.reset();
        kit::RunLoop::main().runUntilIdle();
    }
}
BENCHMARK(BM_FortyPhotosDownloaded)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoArrivalOnTheMainThread(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // Every photo is cached, so the grid asks for nothing; each round one photo arrives again.
    std::vector<PoiPicture> pictures;
    const auto body = roomPhoto(1);
    for (int n = 0; n < 40; ++n) {
        const std::string url = "http://photos.example/p" + std::to_string(n) + ".jpg";
        // All 40 photos are written to the cache first, so building the grid needs no network.
        w.context->imgCache()->writeToFileWithName(url, body);
        pictures.push_back(PoiPicture{"图", url});
    }
    auto grid = PhotoGridViewController::initWithPictureArray(pictures, "酒店图片", "(40张)");
    // Calling view() builds the grid's view before timing starts.
    grid->view();
    // Each round replays the arrival of the first photo's URL.
    for (auto _ : state) grid->imageRequestSuccessedWithUrl(*pictures[0].picUrl);
}
BENCHMARK(BM_PhotoArrivalOnTheMainThread)->Unit(benchmark::kMillisecond);

void BM_StayRowsBuilt(benchmark::State& state) {
    const kit::Date now = kit::Date::now();
    for (auto _ : state) {
        // The rows span from now to one day (86,400 seconds) later.
        SelectTimeDataSource rows(now, now.addingSeconds(86400));
        benchmark::DoNotOptimize(rows.checkOutDateArray.size());
    }
}
BENCHMARK(BM_StayRowsBuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
