// The cake parser over a 10 MB answer taken as it arrives: the head buffered until complete,
// then every chunk handed on as byte stream.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/decode_cake.h"
#include "tests/support/cake_writer.h"

namespace {

const std::vector<uint8_t>& answer() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> stream(10u << 20);
        for (size_t i = 0; i < stream.size(); ++i) stream[i] = uint8_t(i * 131);
        return testing_support::CakeWriter().response(200).byteStream(stream).bytes();
    }();
    return bytes;
}

// Arg: chunk size in bytes; the first chunk is 3 bytes, so the head is always split.
void BM_CakeStreamInChunks(benchmark::State& state) {
    const std::vector<uint8_t>& data = answer();
    const size_t chunk = size_t(state.range(0));
    auto owner = std::make_shared<int>(0);
    for (auto _ : state) {
        uint64_t streamBytes = 0;
        DecodeCake cake(owner, [](uint16_t) {});
        cake.setByteStreamAction([&](std::span<const uint8_t>, DataRange range) { streamBytes += range.length; });
        cake.decodeCakeChunk(std::span(data).first(3));
        for (size_t at = 3; at < data.size(); at += chunk)
            cake.decodeCakeChunk(std::span(data).subspan(at, std::min(chunk, data.size() - at)));
        cake.finishCakeChunks();
        if (streamBytes != 10u << 20) state.SkipWithError("stream bytes lost");
        benchmark::DoNotOptimize(streamBytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_CakeStreamInChunks)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
