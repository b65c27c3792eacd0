// The symmetric cipher over whole request and answer bodies, and its replaceable key tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The 128-byte key is never stored: each call builds it from an index table of 128 one-byte
// positions into a data table. The tables are a setting; the built-in ones are the default.
class PayloadCipher {
public:
    static constexpr size_t kKeyLength = 128;

    // Replaces the tables. Refused (false, tables unchanged) unless the index table has 128
    // entries that all lie inside the data table.
    static bool setKeyTables(std::span<const uint8_t> indexTable,
                             std::span<const uint8_t> dataTable);
    static void resetKeyTables();  // back to the built-in tables
    static std::array<uint8_t, kKeyLength> buildKey();
};

// output[i] = input[i] XOR key[i mod 128]: the same call enciphers and deciphers. The key
// position restarts at 0 with every call, so one call covers one whole body. Input and output
// may be the same buffer.
void payloadCipher(const uint8_t* input, size_t length, uint8_t* output);
