// One 8 MiB GET from a loopback server through kit::HttpClient, against a bare libcurl easy
// transfer from the same server. Each iteration runs both, one after the other, so the two
// sides see the same machine; the counters give both rates and the client's share of the floor.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/loopback_server.h"

namespace {

constexpr size_t kBytes = size_t{8} << 20;
constexpr double kWait = 60;  // real seconds; only reached when something is broken

using Clock = std::chrono::steady_clock;

size_t countBytes(char*, size_t size, size_t count, void* user) {
    *static_cast<size_t*>(user) += size * count;
    return size * count;
}

// The floor: curl's easy interface on the calling thread, the bytes only counted. It reads in
// blocks as large as the client's, so the share is what the client adds, not the block size.
size_t bareCurlGet(CURL* easy, const std::string& url) {
    size_t received = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &countBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    return curl_easy_perform(easy) == CURLE_OK ? received : 0;
}

// Through the client: the body collected for `finished`, or handed out in pieces to `data`.
size_t clientGet(const std::string& url, bool streamed, size_t* pieces, size_t* turns) {
    bool done = false;
    size_t received = 0;
    kit::HttpRequest request;
    request.url = url;
    kit::HttpTask::Callbacks callbacks;
    if (streamed)
        callbacks.data = [&](int, const std::vector<uint8_t>& chunk) {
            received += chunk.size();
            ++*pieces;
        };
    callbacks.finished = [&](const kit::HttpResponse& r) {
        received += r.body.size();
        done = true;
    };
    callbacks.failed = [&](const kit::HttpError&, int) { done = true; };
    auto task = kit::HttpClient::shared().start(std::move(request), std::move(callbacks));
    // The loop looks at the condition once per turn: the turns say how often the body woke it.
    if (!kit::RunLoop::main().runUntil([&] { return ++*turns, done; }, kWait)) return 0;
    return received;
}

void run(benchmark::State& state, bool chunked, bool streamed) {
    testing_support::LoopbackServer server;
    if (chunked)
        server.answerChunked("/blob", std::vector<std::string>(kBytes / 16384, std::string(16384, 'x')));
    else
        server.answer("/blob", 200, std::string(kBytes, 'x'));
    const std::string url = server.url("/blob");
    CURL* easy = curl_easy_init();
    double floorSeconds = 0, clientSeconds = 0;
    size_t pieces = 0, turns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const size_t floorBytes = bareCurlGet(easy, url);
        const auto t1 = Clock::now();
        const size_t clientBytes = clientGet(url, streamed, &pieces, &turns);
        const auto t2 = Clock::now();
        if (floorBytes != kBytes || clientBytes != kBytes) {
            state.SkipWithError("a transfer did not finish");
            break;
        }
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        clientSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    curl_easy_cleanup(easy);
    const double n = double(state.iterations()) * double(kBytes) / 1e6;
    if (floorSeconds > 0 && clientSeconds > 0) {
        state.counters["client_MBps"] = n / clientSeconds;
        state.counters["curl_MBps"] = n / floorSeconds;
        state.counters["client_share"] = floorSeconds / clientSeconds;  // goal: >= 0.5
    }
    // Per transfer: loop turns, and pieces handed to the data callback.
    state.counters["loop_turns"] = double(turns) / double(state.iterations());
    if (streamed) state.counters["pieces"] = double(pieces) / double(state.iterations());
}

void BM_Get8MiB(benchmark::State& state) { run(state, false, false); }
BENCHMARK(BM_Get8MiB)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Get8MiBChunkedStreamed(benchmark::State& state) { run(state, true, true); }
BENCHMARK(BM_Get8MiBChunkedStreamed)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
