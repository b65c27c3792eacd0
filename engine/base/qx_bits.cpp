// Most-significant-bit-first bit reader.
#include "engine/base/qx_bits.h"

#include <cstring>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_status.h"

namespace {
// Shifting a 32-bit 1 by 32 is undefined, so widths of 32 and above are answered with all ones
// directly.
inline uint32_t _qx_low_mask(unsigned n) { return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u); }
}  // namespace

void qx_bits_init(qx_bit_reader* reader, const unsigned char* data, size_t length) {
    reader->data = data;
    reader->pos = 0;
    // With null data the length becomes 0, so every later read or skip reports the end.
    reader->length = data ? length : 0;
    reader->bits_left = 0;
    reader->current = 0;
}

size_t qx_bits_remaining(const qx_bit_reader* reader) {
    // Whole bytes after pos plus the pending bits: length 4, pos 1, bits_left 3 gives 27.
    return (reader->length - reader->pos) * 8 + reader->bits_left;
}

uint32_t qx_bits_read(qx_bit_reader* reader, unsigned n) {
    // Returns all ones without setting an error; for n of 32, a genuine all-ones value looks the
    // same, so callers must tell failure by the error code.
    if (n > 32) return 0xFFFFFFFFu;
    // Served from the pending bits alone: current 0b10110 with 5 left and n 3 gives 0b101, leaving
    // 0b10 with 2 left.
    if (n <= reader->bits_left) {
        unsigned rest = reader->bits_left - n;
        uint32_t value = (uint32_t)(reader->current >> rest) & _qx_low_mask(n);
        reader->bits_left = (uint8_t)rest;
        reader->current = (uint8_t)(reader->current & _qx_low_mask(rest));
        return value;
    }
    unsigned need = n - reader->bits_left;
    size_t bytes = (need + 7) / 8;
    // The byte count is checked before anything is consumed, which keeps the position unchanged on
    // failure.
    if (bytes > reader->length - reader->pos) {
        qx_set_error(QX_STATUS_BITS_END);
        return 0xFFFFFFFFu;
    }
    // The 64-bit accumulator holds up to 7 pending bits plus 32 new ones; its final width is
    // exactly n bits, so the cast loses nothing.
    uint64_t value = reader->current;
    while (need >= 8) {
        value = (value << 8) | reader->data[reader->pos++];
        need -= 8;
    }
    if (need > 0) {
        unsigned char byte = reader->data[reader->pos++];
        // Only the top need bits of the last byte are taken; its low bits become the new pending
        // bits.
        value = (value << need) | (uint64_t)(byte >> (8 - need));
        reader->bits_left = (uint8_t)(8 - need);
        reader->current = (uint8_t)(byte & _qx_low_mask(8 - need));
    } else {
        reader->bits_left = 0;
        reader->current = 0;
    }
    return (uint32_t)value;
}

uint32_t qx_bits_read_varint(qx_bit_reader* reader) {
    uint32_t byte = qx_bits_read(reader, 8);
    // An 8-bit read can only exceed 0xFF when it failed with all ones, which makes this the
    // failure test.
    if (byte > 0xFF) return 0xFFFFFFFFu;
    uint32_t value = byte & 0x7F;
    for (int i = 1; (byte & 0x80) && i < 5; ++i) {
        byte = qx_bits_read(reader, 8);
        if (byte > 0xFF) return 0xFFFFFFFFu;
        // High groups come first: bytes 0x81 0x05 give (1 << 7) | 5 = 133.
        value = (value << 7) | (byte & 0x7F);
    }
    return value;
}

int qx_bits_skip(qx_bit_reader* reader, size_t n) {
    if (n == 0) return QX_STATUS_OK;
    // Checked against the total remaining before moving, so a failed skip changes nothing.
    if (n > qx_bits_remaining(reader)) return QX_STATUS_BITS_END;
    if (n <= reader->bits_left) {
        unsigned rest = reader->bits_left - (unsigned)n;
        reader->bits_left = (uint8_t)rest;
        reader->current = (uint8_t)(reader->current & _qx_low_mask(rest));
        return QX_STATUS_OK;
    }
    size_t need = n - reader->bits_left;
    // Whole bytes are skipped, then a partial byte is taken: 2 pending bits and n 13 skip one byte
    // and leave 5 bits of the next pending.
    reader->pos += need / 8;
    unsigned part = (unsigned)(need % 8);
    if (part > 0) {
        unsigned char byte = reader->data[reader->pos++];
        reader->bits_left = (uint8_t)(8 - part);
        reader->current = (uint8_t)(byte & _qx_low_mask(8 - part));
    } else {
        reader->bits_left = 0;
        reader->current = 0;
    }
    return QX_STATUS_OK;
}

int qx_bits_skip_bytes(qx_bit_reader* reader, size_t n) {
    // The range check comes before the zero test, so a zero-byte call still succeeds at the very
    // end.
    if (n > reader->length - reader->pos) return QX_STATUS_BITS_END;
    if (n == 0) return QX_STATUS_OK;
    reader->pos += n;
    // The bit phase stays: the pending bits now come from the byte n places further on.
    if (reader->bits_left > 0)
        reader->current =
            (uint8_t)(reader->data[reader->pos - 1] & _qx_low_mask(reader->bits_left));
    return QX_STATUS_OK;
}

int qx_bits_read_bytes(qx_bit_reader* reader, unsigned char* out, size_t n) {
    if (n > reader->length - reader->pos) return QX_STATUS_BITS_END;
    if (n == 0) return QX_STATUS_OK;
    const unsigned char* in = reader->data + reader->pos;
    // k pending bits mean the output bytes straddle input bytes; k 0 is a plain byte copy.
    const unsigned k = reader->bits_left;
    if (k == 0) {
        std::memcpy(out, in, n);
    } else {
        // Each byte out is the pending bits followed by the top of the next byte in.
        unsigned prev = reader->current;
        for (size_t i = 0; i < n; ++i) {
            out[i] = (unsigned char)(prev << (8 - k) | in[i] >> k);
            prev = in[i] & _qx_low_mask(k);
        }
        // The low k bits of the last input byte stay pending, keeping the bit phase as
        // qx_bits_skip_bytes does.
        reader->current = (uint8_t)prev;
    }
    reader->pos += n;
    return QX_STATUS_OK;
}

void qx_bits_align(qx_bit_reader* reader) {
    // pos already points past the byte whose bits are dropped, so the next read starts on a byte
    // boundary.
    reader->bits_left = 0;
    reader->current = 0;
}
