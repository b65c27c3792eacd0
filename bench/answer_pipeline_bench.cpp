// The whole answer pipeline (decipher, inflate, decode) of a 2 MB answer of 2,000 place
// records, next to zlib's inflate alone on the same body.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>
#include <string>

#include "protocol/body_compression.h"
#include "protocol/decode_xobject.h"
#include "protocol/encrypt_algorithm.h"
#include "protocol/payload_cipher.h"
#include "tests/support/answer_framing.h"
#include "tests/support/xobject_writer.h"

using testing_support::XValue;

namespace {

struct Answer {
    std::vector<uint8_t> plain;       // the encoded answer value
    std::vector<uint8_t> compressed;  // as zlib compresses it
    std::vector<uint8_t> body;        // compressed, then enciphered: what arrives
};

std::string words(std::mt19937& rng, int count) {
    static const char* const kSyllables[] = {"东", "西", "南", "北", "中", "路", "街", "号",
                                             "店", "餐", "厅", "酒", "楼", "咖", "啡", "馆",
                                             "园", "桥", "门", "大", "厦", "广", "场", "京"};
    std::string s;
    for (int i = 0; i < count; ++i) s += kSyllables[rng() % std::size(kSyllables)];
    return s;
}

const Answer& answer() {
    static const Answer a = [] {
        std::mt19937 rng(42);
        std::vector<XValue> places;
        for (int i = 0; i < 2000; ++i) {
            std::vector<XValue> tags;
            for (int t = 0; t < 4; ++t) tags.push_back(XValue::text(words(rng, 2)));
            places.push_back(XValue::map({
                {0, XValue::integer(100000000 + i * 7919)},
                {1, XValue::text(words(rng, 6))},
                {2, XValue::text(words(rng, 12) + std::to_string(rng() % 300) + "号")},
                {3, XValue::text("010-" + std::to_string(60000000 + rng() % 30000000))},
                {4, XValue::integer(11600000 + static_cast<int>(rng() % 100000))},
                {5, XValue::integer(3990000 + static_cast<int>(rng() % 100000))},
                {6, XValue::real((rng() % 50) / 10.0)},
                {7, XValue::integer(rng() % 5000)},
                {8, XValue::array(0x11, std::move(tags))},
                {9, XValue::text(words(rng, 300))},
                {10, XValue::map({{0, XValue::integer(rng() % 1000)},
                                  {1, XValue::text(words(rng, 8))},
                                  {2, XValue::real(rng() % 10000 / 100.0)}})},
            }));
        }
        const XValue top = XValue::map({{0, XValue::integer(200)},
                                        {1, XValue::text("ok")},
                                        {2, XValue::array(0x21, std::move(places))}});
        Answer r;
        r.plain = top.encode();
        r.compressed = zlibCompress(r.plain);
        r.body = testing_support::frameAnswer(r.plain);
        return r;
    }();
    return a;
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer().plain.size()));
    state.counters["answer_bytes"] = static_cast<double>(answer().plain.size());
    state.counters["body_bytes"] = static_cast<double>(answer().body.size());
}

// zlib alone: one inflate of the compressed body into a buffer of the right size.
// zlib alone, the floor the whole pipeline is held against.
bool inflateOnce(const Answer& a, std::vector<uint8_t>& out) {
    z_stream s{};
    inflateInit2(&s, 15 + 32);
    s.next_in = const_cast<Bytef*>(a.compressed.data());
    s.avail_in = static_cast<uInt>(a.compressed.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const bool ok = inflate(&s, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&s);
    return ok;
}

void BM_InflateAlone(benchmark::State& state) {
    const Answer& a = answer();
    std::vector<uint8_t> out(a.plain.size());
    for (auto _ : state) {
        if (!inflateOnce(a, out)) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state);
}
BENCHMARK(BM_InflateAlone)->Unit(benchmark::kMillisecond);

// What an answer goes through: decipher, inflate, decode into a tree.
void BM_AnswerPipeline(benchmark::State& state) {
    const Answer& a = answer();
    for (auto _ : state) {
        auto plain = EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(a.body);
        auto top = plain ? DecodeXobject::getXobjectWithData(*plain) : nullptr;
        if (!xobject_cast<Xmap>(top)) state.SkipWithError("answer not decoded");
        benchmark::DoNotOptimize(top.get());
    }
    setCounters(state);
}
BENCHMARK(BM_AnswerPipeline)->Unit(benchmark::kMillisecond);

// The decode step by itself, to see where pipeline time goes.
void BM_DecodeOnly(benchmark::State& state) {
    const Answer& a = answer();
    for (auto _ : state) {
        auto top = DecodeXobject::getXobjectWithData(a.plain);
        benchmark::DoNotOptimize(top.get());
    }
    setCounters(state);
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// Inflate alone and the whole pipeline, one after the other in every iteration: the pipeline's
// time over inflate's (goal at most 1.4).
void BM_PipelineOverInflate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Answer& a = answer();
    std::vector<uint8_t> out(a.plain.size());
    double inflateSeconds = 0, pipelineSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!inflateOnce(a, out)) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
        const auto t1 = Clock::now();
        {
            auto plain = EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(a.body);
            auto top = plain ? DecodeXobject::getXobjectWithData(*plain) : nullptr;
            if (!xobject_cast<Xmap>(top)) state.SkipWithError("answer not decoded");
            benchmark::DoNotOptimize(top.get());
        }
        const auto t2 = Clock::now();
        inflateSeconds += std::chrono::duration<double>(t1 - t0).count();
        pipelineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["inflate_ms"] = inflateSeconds * 1e3 / double(state.iterations());
    state.counters["pipeline_ms"] = pipelineSeconds * 1e3 / double(state.iterations());
    state.counters["pipeline_over_inflate"] = pipelineSeconds / inflateSeconds;
}
BENCHMARK(BM_PipelineOverInflate)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
