// A whole-city download (two regions, 8 MB of tiles) from the loopback map server through the
// city download manager, next to the loopback's raw throughput: the same number of bytes
// fetched in one GET. Both report bytes per second.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "engine/base/qx_cache.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/downloads/download_map_manager.h"
#include "mapdata/requests/download_map_request.h"
#include "mapdata/screens/download_map_item.h"
#include "context/server_url_list.h"
#include "tests/support/folder_map_engine_environment.h"
#include "tests/support/map_data_server.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

constexpr int kBeijing = 1;  // regions 0 and 1 of the test country
constexpr size_t kTileBytes = 4096;
constexpr double kWait = 120;  // real seconds; only reached when something is broken

// A region of 1000 tiles of 4 KB.
testing_support::BuiltRegion bigRegion(uint8_t seed) {
    testing_support::RegionSpec spec = testing_support::simpleRegionSpec({600, 300, 100});
    int n = 0;
    for (auto& group : spec.groups)
        for (auto& tile : group.tiles) {
            std::vector<uint8_t> record(kTileBytes - 1);
            for (size_t b = 0; b < record.size(); ++b) record[b] = uint8_t(seed + n * 31 + b);
            tile.bytes = testing_support::withCheckByte(record);
            ++n;
        }
    return testing_support::buildRegion(spec);
}

struct City {
    testing_support::TempDir resources, documents;
    testing_support::MapDataServer server;
    std::shared_ptr<testing_support::FolderMapEngineEnvironment> env =
        std::make_shared<testing_support::FolderMapEngineEnvironment>();
    std::shared_ptr<MapEngine> engine;
    std::shared_ptr<ServerUrlList> urls;
    int64_t tileBytes = 0;

    City() {
        testing_support::writeSmallCountryWithStyle(resources.path());
        env->resources = resources.str();
        env->documents = documents.str();
        engine = std::make_shared<MapEngine>(env);
        urls = testing_support::serverUrlsWithDownloadHost(server.host());
        for (int rid : {0, 1}) {
            auto region = bigRegion(uint8_t(rid * 101));
            tileBytes += int64_t(region.dataFile.size() - region.tilesStart);
            server.setRegion(rid, region);
        }
        // Answers in the chunks a network stack typically hands over.
        server.setChunking(16 * 1024, 16 * 1024);
    }
    ~City() {
        qx_clear_caches();
        engine.reset();
    }
};

void BM_WholeCityDownload(benchmark::State& state) {
    City city;
    bool done = false;
    auto manager = DownloadMapManager::initWithCityId(
        kBeijing, [](int32_t) {}, [](int64_t) {}, [&] { done = true; },
        {city.urls, city.engine, city.documents.str()});
    for (auto _ : state) {
        state.PauseTiming();
        manager->updateMapData();
        done = false;
        state.ResumeTiming();
        manager->startDownloadingMapData();
        if (!kit::RunLoop::main().runUntil([&] { return done; }, kWait)) {
            state.SkipWithError("the download did not finish");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * city.tileBytes);
    state.counters["requests"] =
        double(city.server.mapRequests().size()) / double(state.iterations());
}
BENCHMARK(BM_WholeCityDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoopbackRawDownload(benchmark::State& state) {
    // The city's 8,192,000 tile bytes in the same 16 KB chunks.
    const size_t pieces = 500, pieceBytes = 16 * 1024, bytes = pieces * pieceBytes;
    testing_support::LoopbackServer server;
    server.answerChunked("/blob", std::vector<std::string>(pieces, std::string(pieceBytes, 'x')));
    for (auto _ : state) {
        bool done = false;
        size_t received = 0;
        kit::HttpRequest request;
        request.url = server.url("/blob");
        kit::HttpTask::Callbacks callbacks;
        callbacks.data = [&](int, const std::vector<uint8_t>& chunk) { received += chunk.size(); };
        callbacks.finished = [&](const kit::HttpResponse&) { done = true; };
        callbacks.failed = [&](const kit::HttpError&, int) { done = true; };
        auto task = kit::HttpClient::shared().start(std::move(request), std::move(callbacks));
        if (!kit::RunLoop::main().runUntil([&] { return done; }, kWait) || received < bytes) {
            state.SkipWithError("the raw download did not finish");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_LoopbackRawDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t countBytes(char*, size_t size, size_t count, void* user) {
    *static_cast<size_t*>(user) += size * count;
    return size * count;
}

// The parameter string of a request the server saw, as the client sent it.
std::string bodyOf(const testing_support::MapDataServer::MapRequest& r) {
    std::string body = "at=" + r.at + "&v=" + std::to_string(r.v);
    for (int rid : r.rids) body += "&rid=" + std::to_string(rid);
    if (r.at == "md") body += "&off=" + std::to_string(r.off);
    if (r.fields.count("vd")) body += "&vd=" + r.vd;
    body += std::string("&vs=") + DownloadMapRequest::kAppVersion;
    for (auto [off, len] : r.ranges) body += "&off=" + std::to_string(off) + "&len=" + std::to_string(len);
    return body;
}

// Bare libcurl posting the given parameter strings one after another to the server, as the
// download does, the answers only counted; 0 when one failed.
size_t curlExchanges(CURL* easy, const std::string& url, const std::vector<std::string>& bodies) {
    size_t received = 0;
    for (const std::string& body : bodies) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &countBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
            return 0;
    }
    return received;
}

// The whole-city download against its floor: in the same iteration, bare libcurl sends the
// download's own exchanges (the requests one download makes, recorded once, posted in turn to
// the same server and answered in the same chunks) and only counts the answers. The city's
// share of that floor is `city_share` (goal at least 0.6). `one_get_share` compares with a
// single GET of as many bytes, which no download can be: the earlier yardstick, kept to read
// old figures against.
void BM_WholeCityShareOfCurl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    City city;
    city.server.LoopbackServer::answer("/blob", 200, std::string(size_t(city.tileBytes), 'x'));
    const std::string blobUrl = city.server.url("/blob");
    const std::string mapUrl = city.server.downloadMapUrl();
    CURL* easy = curl_easy_init();
    bool done = false;
    auto manager = DownloadMapManager::initWithCityId(
        kBeijing, [](int32_t) {}, [](int64_t) {}, [&] { done = true; },
        {city.urls, city.engine, city.documents.str()});
    // One download untimed, to learn its exchanges.
    manager->updateMapData();
    manager->startDownloadingMapData();
    if (!kit::RunLoop::main().runUntil([&] { return done; }, kWait)) {
        state.SkipWithError("the download did not finish");
        return;
    }
    std::vector<std::string> bodies;
    for (const auto& r : city.server.mapRequests()) bodies.push_back(bodyOf(r));
    const size_t exchangeBytes = curlExchanges(easy, mapUrl, bodies);
    double floorSeconds = 0, oneGetSeconds = 0, citySeconds = 0;
    for (auto _ : state) {
        manager->updateMapData();
        done = false;
        size_t received = 0;
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, blobUrl.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &countBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        const auto t0 = Clock::now();
        const bool oneGetOk = curl_easy_perform(easy) == CURLE_OK && received == size_t(city.tileBytes);
        const auto t1 = Clock::now();
        curl_easy_reset(easy);
        const bool floorOk = exchangeBytes > 0 && curlExchanges(easy, mapUrl, bodies) == exchangeBytes;
        const auto t2 = Clock::now();
        manager->startDownloadingMapData();
        const bool cityOk = kit::RunLoop::main().runUntil([&] { return done; }, kWait);
        const auto t3 = Clock::now();
        if (!oneGetOk || !floorOk || !cityOk) {
            state.SkipWithError("a download did not finish");
            break;
        }
        oneGetSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        citySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    curl_easy_cleanup(easy);
    const double mb = double(state.iterations()) * double(city.tileBytes) / 1e6;
    if (floorSeconds > 0 && citySeconds > 0) {
        state.counters["city_MBps"] = mb / citySeconds;
        state.counters["curl_MBps"] = mb / floorSeconds;
        state.counters["city_share"] = floorSeconds / citySeconds;
        state.counters["one_get_share"] = oneGetSeconds / citySeconds;
    }
    state.counters["exchanges"] = double(bodies.size());
}
BENCHMARK(BM_WholeCityShareOfCurl)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same city through an offline-screen row (its queue, status and progress updates) and
// through the manager alone, alternating in each iteration: the row's share of the manager's
// speed (goal at least 0.95). The row starts with its size known, as after the screen's version
// answer; a row that must first ask for its size adds that one exchange.
void BM_WholeCityRowBesideManager(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    City city;
    const MapDataContext context{city.urls, city.engine, city.documents.str()};
    bool done = false;
    auto manager = DownloadMapManager::initWithCityId(
        kBeijing, [](int32_t) {}, [](int64_t) {}, [&] { done = true; }, context);
    auto queue = std::make_shared<DownloadMapItem::OperationArray>();
    auto row = DownloadMapItem::initWithCityName("北京", {}, queue, context);
    auto rowFinished = [&] { return row->state() == DownloadMapItem::kStateFinished; };
    // Once untimed, so that the row knows its size.
    row->downloadMap();
    if (!kit::RunLoop::main().runUntil(rowFinished, kWait)) state.SkipWithError("the row did not finish");
    // Seconds of one download by each, its data deleted untimed first; nothing when it stalled.
    auto timeManager = [&]() -> std::optional<double> {
        manager->updateMapData();
        done = false;
        const auto t0 = Clock::now();
        manager->startDownloadingMapData();
        if (!kit::RunLoop::main().runUntil([&] { return done; }, kWait)) return std::nullopt;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto timeRow = [&]() -> std::optional<double> {
        row->downloadMapManager()->updateMapData();
        row->setLocalMapDataSize();
        row->setState(DownloadMapItem::kStatePaused);
        const auto t0 = Clock::now();
        row->downloadMap();
        if (!kit::RunLoop::main().runUntil(rowFinished, kWait)) return std::nullopt;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double managerSeconds = 0, rowSeconds = 0;
    bool rowFirst = false;
    for (auto _ : state) {
        // The order alternates: whichever runs second finds the disk busier.
        std::optional<double> m, r;
        if (rowFirst) {
            r = timeRow();
            m = timeManager();
        } else {
            m = timeManager();
            r = timeRow();
        }
        rowFirst = !rowFirst;
        if (!m || !r) {
            state.SkipWithError("a download did not finish");
            break;
        }
        managerSeconds += *m;
        rowSeconds += *r;
        state.SetIterationTime(*r);
    }
    kit::RunLoop::main().runUntilIdle();
    if (managerSeconds > 0 && rowSeconds > 0) state.counters["row_share"] = managerSeconds / rowSeconds;
}
BENCHMARK(BM_WholeCityRowBesideManager)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
