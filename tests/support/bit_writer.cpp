// Most-significant-bit-first bit writer.
#include "tests/support/bit_writer.h"

namespace testing_support {

void BitWriter::write(uint32_t value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) {
        if (bits_ % 8 == 0) data_.push_back(0);
        if ((value >> i) & 1u) data_.back() |= (uint8_t)(0x80u >> (bits_ % 8));
        ++bits_;
    }
}

void BitWriter::align() {
    if (bits_ % 8) bits_ += 8 - bits_ % 8;
}

void BitWriter::writeBytes(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) write(b, 8);
}

std::vector<uint8_t> BitWriter::bytes() const { return data_; }

}  // namespace testing_support
