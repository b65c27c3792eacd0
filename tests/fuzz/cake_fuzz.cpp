// Feeds arbitrary bytes to the cake reader, whole and in chunks cut where the input says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "protocol/decode_cake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto owner = std::make_shared<int>(0);
    size_t reported = 0;
    auto make = [&] {
        auto cake = std::make_unique<DecodeCake>(owner, [&](uint16_t code) { reported += code; });
        cake->setGetRegionVdAction([&](const auto& versions) { reported += versions.size(); });
        cake->setByteStreamAction([&](std::span<const uint8_t> buffer, DataRange range) {
            if (range.location + size_t{range.length} > buffer.size()) __builtin_trap();
            for (size_t i = range.location; i < range.location + range.length; ++i) {
                reported += buffer[i];
            }
        });
        return cake;
    };
    // The first byte chooses the chunk length; the rest is the answer.
    const size_t step = data[0] % 17 + 1;
    const std::span<const uint8_t> answer(data + 1, size - 1);

    if (make()->decodeCakeData(answer) > answer.size()) __builtin_trap();
    auto chunked = make();
    for (size_t at = 0; at < answer.size(); at += step) {
        chunked->decodeCakeChunk(answer.subspan(at, std::min(step, answer.size() - at)));
    }
    chunked->finishCakeChunks();
    return static_cast<int>(reported & 0);
}
