// Most-significant-bit-first bit writer, the counterpart of the engine's bit reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

class BitWriter {
public:
    // The low `bits` bits of value (0..32), highest first.
    void write(uint32_t value, unsigned bits);
    // Zero bits up to the next byte boundary.
    void align();
    void writeBytes(const std::vector<uint8_t>& bytes);
    // The bytes so far; a partial last byte is padded with zero bits.
    std::vector<uint8_t> bytes() const;
    size_t bitCount() const { return bits_; }

private:
    std::vector<uint8_t> data_;
    size_t bits_ = 0;
};

}  // namespace testing_support
