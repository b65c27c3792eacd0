#include "protocol/body_compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(length);
    if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    out.resize(length);
    return out;
}

namespace {

// Answers are inflated into a buffer the thread keeps (up to this size), then copied out once at
// their exact length: no zero-filling, no growth copies and no fresh pages for every answer.
constexpr size_t kKeptInflateBytes = size_t{4} << 20;

struct InflateScratch {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    // Room for at least `want` bytes, keeping the first `keep`; false without memory.
    bool grow(size_t want, size_t keep) {
        if (want <= size) return true;
        std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[want]);
        if (!bigger) return false;
        if (keep) std::memcpy(bigger.get(), bytes.get(), keep);
        bytes = std::move(bigger);
        size = want;
        return true;
    }
};

}  // namespace

std::optional<std::vector<uint8_t>> zlibInflate(std::span<const uint8_t> data, size_t maxOutput) {
    if (data.empty()) return std::vector<uint8_t>();
    if (data.size() > std::numeric_limits<uInt>::max()) return std::nullopt;

    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;  // 32: zlib or gzip

    thread_local InflateScratch scratch;
    // One byte over the limit tells a stream that fits exactly from one that is too big.
    const size_t cap = maxOutput + 1;
    bool ok = scratch.grow(std::min(std::max(data.size() * 4, size_t{64} << 10), cap), 0);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    size_t produced = 0;
    int result = Z_OK;
    while (ok) {
        if (produced == scratch.size) {
            if (scratch.size >= cap) break;
            // Grows geometrically, by whole input lengths at least.
            ok = scratch.grow(std::min(cap, scratch.size + std::max(data.size(), scratch.size)), produced);
            if (!ok) break;
        }
        const size_t room = std::min<size_t>(scratch.size - produced, std::numeric_limits<uInt>::max());
        stream.next_out = scratch.bytes.get() + produced;
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_SYNC_FLUSH);
        produced += room - stream.avail_out;
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    std::optional<std::vector<uint8_t>> out;
    if (ok && result == Z_STREAM_END && produced <= maxOutput)
        out.emplace(scratch.bytes.get(), scratch.bytes.get() + produced);
    if (scratch.size > kKeptInflateBytes) scratch = InflateScratch{};
    return out;
}
