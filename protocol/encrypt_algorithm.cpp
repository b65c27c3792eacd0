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
    std::optional<std::vector<uint8_t>> plain = decryptAlgorithm(data);
    if (!plain) return std::nullopt;
    return zlibInflate(*plain);
}
