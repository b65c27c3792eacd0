#include "protocol/body_compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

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

std::optional<std::vector<uint8_t>> zlibInflate(std::span<const uint8_t> data, size_t maxOutput) {
    if (data.empty()) return std::vector<uint8_t>();
    if (data.size() > std::numeric_limits<uInt>::max()) return std::nullopt;

    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;  // 32: zlib or gzip

    // One byte over the limit tells a stream that fits exactly from one that is too big.
    const size_t cap = maxOutput + 1;
    std::vector<uint8_t> out(std::min(data.size() * 2, cap));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    size_t produced = 0;
    int result = Z_OK;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= cap) break;
            // Grows by whole input lengths at least, and geometrically for small inputs.
            out.resize(std::min(cap, out.size() + std::max(data.size(), out.size())));
        }
        const size_t room = std::min<size_t>(out.size() - produced, std::numeric_limits<uInt>::max());
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_SYNC_FLUSH);
        produced += room - stream.avail_out;
        if (result != Z_OK) break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced > maxOutput) return std::nullopt;
    out.resize(produced);
    return out;
}
