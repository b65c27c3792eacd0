#include "protocol/encrypt_algorithm.h"

#include "protocol/body_compression.h"
#include "protocol/payload_cipher.h"

std::optional<std::vector<uint8_t>> EncryptAlgorithm::decryptAlgorithm(
    std::span<const uint8_t> data) {
    if (data.empty()) return std::nullopt;
    std::vector<uint8_t> out(data.size());
    payloadCipher(data.data(), data.size(), out.data());
    return out;
}

std::optional<std::vector<uint8_t>> EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(
    std::span<const uint8_t> data) {
    if (data.empty()) return std::nullopt;
    // The deciphered stream only feeds the inflater: it goes into a buffer the thread keeps for
    // answers of usual size, not a fresh one to zero, fault in and free every time.
    constexpr size_t kKeptBytes = size_t{2} << 20;
    thread_local std::vector<uint8_t> plain;
    if (plain.size() < data.size()) plain.resize(data.size());
    payloadCipher(data.data(), data.size(), plain.data());
    std::optional<std::vector<uint8_t>> out = zlibInflate(std::span(plain.data(), data.size()));
    if (plain.size() > kKeptBytes) plain = {};
    return out;
}
