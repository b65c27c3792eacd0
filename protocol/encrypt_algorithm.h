// The answer side of the body pipeline: decipher, then inflate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class EncryptAlgorithm {
public:
    // The data passed once through the cipher; nothing for empty data.
    static std::optional<std::vector<uint8_t>> decryptAlgorithm(std::span<const uint8_t> data);
    // Deciphered, then inflated; nothing for empty data or when inflation fails.
    static std::optional<std::vector<uint8_t>> decryptAlgorithmAndZlibDecompress(
        std::span<const uint8_t> data);
};
