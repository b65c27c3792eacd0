// zlib compression of request bodies and bounded inflation of answers (zlib or gzip framing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Largest inflated answer accepted; a bigger one is taken for a compression bomb.
inline constexpr size_t kMaxInflatedSize = size_t{64} << 20;

// A zlib stream (header, deflate data, Adler-32 trailer) at zlib's default level.
std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data);

// Inflates a zlib or gzip stream (header detected). Nothing for a damaged stream, a wrong check
// value, a stream that ends early, or output beyond maxOutput; empty input comes back empty.
std::optional<std::vector<uint8_t>> zlibInflate(std::span<const uint8_t> data,
                                                size_t maxOutput = kMaxInflatedSize);
