// Bit reader: reads across byte borders, end of buffer, varints, skips.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/qx_bits.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_status.h"

namespace {

struct BitReads {
    std::vector<unsigned char> bytes;
    std::vector<unsigned> widths;
    std::vector<uint32_t> values;
    int error;
};

TEST(BitReader, ReadsTableOfCases) {
    const BitReads cases[] = {
        {{0xA5, 0x5A}, {3, 13}, {5, 0x55A}, 0},
        {{0xA5}, {0}, {0}, 0},
        {{0xA5}, {33}, {0xFFFFFFFFu}, 0},
        {{0x12, 0x34, 0x56, 0x78}, {32}, {0x12345678}, 0},
        {{0xFF, 0x00, 0xFF, 0x00, 0xFF}, {4, 32, 4}, {0xF, 0xF00FF00F, 0xF}, 0},
        {{0xA5}, {8, 1}, {0xA5, 0xFFFFFFFFu}, QX_STATUS_BITS_END},
        {{0xA5, 0x5A}, {4, 13}, {0xA, 0xFFFFFFFFu}, QX_STATUS_BITS_END},
        {{}, {1}, {0xFFFFFFFFu}, QX_STATUS_BITS_END},
    };
    for (const BitReads& c : cases) {
        qx_set_error(0);
        qx_bit_reader r;
        qx_bits_init(&r, c.bytes.data(), c.bytes.size());
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(qx_bits_read(&r, c.widths[i]), c.values[i]) << "read " << i;
        EXPECT_EQ(qx_get_error(), c.error);
    }
}

TEST(BitReader, FailedReadKeepsPositionAndReadingToByteEndLeavesNothingPending) {
    const unsigned char bytes[] = {0xA5, 0x5A};
    qx_bit_reader r;
    qx_bits_init(&r, bytes, 2);
    EXPECT_EQ(qx_bits_read(&r, 8), 0xA5u);
    EXPECT_EQ(r.bits_left, 0);
    EXPECT_EQ(qx_bits_read(&r, 9), 0xFFFFFFFFu);
    EXPECT_EQ(qx_bits_read(&r, 8), 0x5Au);
}

TEST(BitReader, Varints) {
    struct Case {
        std::vector<unsigned char> bytes;
        uint32_t value;
    };
    const Case cases[] = {
        {{0x81, 0x00}, 128},
        {{0x05}, 5},
        {{0xFF, 0x7F}, 0x3FFF},
        {{0x81}, 0xFFFFFFFFu},                            // continuation past the end
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 0},  // stops after five bytes
    };
    for (const Case& c : cases) {
        qx_bit_reader r;
        qx_bits_init(&r, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(qx_bits_read_varint(&r), c.value);
    }
}

TEST(BitReader, SkipsAlignAndByteCopies) {
    const unsigned char bytes[] = {0xA5, 0x5A, 0xC3, 0x3C};
    qx_bit_reader r;
    qx_bits_init(&r, bytes, 4);
    EXPECT_EQ(qx_bits_skip(&r, 0), 0);
    EXPECT_EQ(qx_bits_skip(&r, 4), 0);
    EXPECT_EQ(qx_bits_skip_bytes(&r, 1), 0);  // same phase, one byte on: low nibble of 0x5A
    EXPECT_EQ(qx_bits_read(&r, 4), 0xAu);
    qx_bits_init(&r, bytes, 4);
    qx_bits_read(&r, 4);
    unsigned char out[2];
    EXPECT_EQ(qx_bits_read_bytes(&r, out, 2), 0);
    EXPECT_EQ(out[0], 0x55);
    EXPECT_EQ(out[1], 0xAC);
    EXPECT_EQ(qx_bits_read_bytes(&r, out, 2), QX_STATUS_BITS_END);
    qx_bits_align(&r);
    EXPECT_EQ(qx_bits_read(&r, 8), 0x3Cu);
    EXPECT_EQ(qx_bits_skip(&r, 1), QX_STATUS_BITS_END);
    EXPECT_EQ(qx_bits_skip_bytes(&r, 1), QX_STATUS_BITS_END);
    // On a byte border the bytes come as they are, and a bit read after them goes on from there.
    qx_bits_init(&r, bytes, 4);
    EXPECT_EQ(qx_bits_read_bytes(&r, out, 2), 0);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0x5A);
    EXPECT_EQ(qx_bits_read(&r, 3), 0x6u);
    EXPECT_EQ(qx_bits_read_bytes(&r, out, 1), 0);
    EXPECT_EQ(out[0], 0x19);  // 00011 of 0xC3, then 001 of 0x3C
    EXPECT_EQ(qx_bits_read(&r, 5), 0x1Cu);
}

}  // namespace
