// Most-significant-bit-first bit reader used by every decoder of the engine; never reads past its
// buffer.
#pragma once

#include <cstddef>
#include <cstdint>

struct qx_bit_reader {
    const unsigned char* data;
    size_t pos;  // next byte not yet taken
    size_t length;
    uint8_t bits_left;  // unread bits of the current (last taken) byte
    uint8_t current;    // those unread bits, right-aligned
};

void qx_bits_init(qx_bit_reader* reader, const unsigned char* data, size_t length);

// n bits as an unsigned value; n above 32 gives all ones. Past the end: error
// QX_STATUS_BITS_END in the thread's error code, all ones, and the position unchanged.
uint32_t qx_bits_read(qx_bit_reader* reader, unsigned n);

// 7 bits per byte, high groups first, continued while a byte's top bit is set. Stops at five
// bytes or at the end of the buffer (all ones, error QX_STATUS_BITS_END) so damaged data cannot
// keep it reading.
uint32_t qx_bits_read_varint(qx_bit_reader* reader);

// 0, or QX_STATUS_BITS_END (position unchanged) when the skip passes the end.
int qx_bits_skip(qx_bit_reader* reader, size_t n);
int qx_bits_skip_bytes(qx_bit_reader* reader, size_t n);
int qx_bits_read_bytes(qx_bit_reader* reader, unsigned char* out, size_t n);

// Drops the pending bits of the current byte.
void qx_bits_align(qx_bit_reader* reader);

// Bits that remain to be read.
size_t qx_bits_remaining(const qx_bit_reader* reader);
