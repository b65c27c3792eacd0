// TEMPORARY stand-in for the engine frame (status codes, logger, error code, bit reader) with the
// frame's names; removed once the frame lands. Everything here has internal linkage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Functions return these as int status codes; of them, this header itself uses only
// QX_STATUS_BITS_END.
enum {
    QX_STATUS_OK = 0,
    QX_STATUS_NO_MEMORY = 1,
    QX_STATUS_REGION_MISSING = 4,
    QX_STATUS_FILE_OPEN = 5,
    QX_STATUS_FILE_READ = 6,
    QX_STATUS_BAD_ARGUMENT = 11,
    QX_STATUS_TILE_NOT_INDEXED = 13,
    QX_STATUS_TILE_NOT_DOWNLOADED = 14,
    QX_STATUS_TILE_DAMAGED = 15,
    QX_STATUS_BITS_END = 16,
    QX_STATUS_POINT_FILTERED = 17,
    QX_STATUS_UNKNOWN_TYPE = 18,
    QX_STATUS_NO_POINTS = 19,
    QX_STATUS_ZOOM_OUT_OF_STYLE = 20,
    QX_STATUS_CHECK_FOREIGN = 21,
    QX_STATUS_NO_PLACE = 22,
    QX_STATUS_STYLE_UNREADABLE = 24,
};
enum { QX_LOG_INFO = 1, QX_LOG_ERROR = 2 };
// The level is evaluated and discarded; each message goes to stderr with a newline appended.
#define QX_LOG(level, ...) ((void)(level), fprintf(stderr, __VA_ARGS__), fputc('\n', stderr))

namespace {
// thread_local, so one thread's failure never shows in another thread; these helpers set it but
// never clear it.
thread_local int qx_shim_error_code = 0;
}
static inline int qx_get_error() { return qx_shim_error_code; }
static inline void qx_set_error(int code) { qx_shim_error_code = code; }

// `pos` indexes the next unloaded byte; `current` is the byte being consumed, and its low
// `bits_left` bits are still unread.
struct qx_bit_reader {
    const unsigned char* data;
    size_t pos;
    size_t length;
    uint8_t bits_left;
    uint8_t current;
};

static inline void qx_bits_init(qx_bit_reader* r, const unsigned char* data, size_t length) {
    r->data = data; r->pos = 0; r->length = length; r->bits_left = 0; r->current = 0;
}

// For example, length 4, pos 1 and 3 bits left give 3*8+3 = 27.
static inline size_t qx_bits_remaining(const qx_bit_reader* r) { return (r->length - r->pos) * 8 + r->bits_left; }

// Reads most-significant bit first across byte boundaries: from byte 0xB4, reading 3 bits gives 5
// (101) and then 5 bits gives 20 (10100). Asking for more than 32 bits or more than remain returns
// all ones; only the second case sets the error.
static inline uint32_t qx_bits_read(qx_bit_reader* r, unsigned n) {
    if (n > 32) return 0xFFFFFFFFu;
    if (n > qx_bits_remaining(r)) { qx_set_error(QX_STATUS_BITS_END); return 0xFFFFFFFFu; }
    uint64_t v = 0;
    while (n > 0) {
        if (r->bits_left == 0) { r->current = r->data[r->pos++]; r->bits_left = 8; }
        unsigned take = n < r->bits_left ? n : r->bits_left;
        uint32_t bits = ((uint32_t)r->current >> (r->bits_left - take)) & ((1u << take) - 1);
        v = (v << take) | bits;
        r->bits_left = (uint8_t)(r->bits_left - take);
        n -= take;
    }
    return (uint32_t)v;
}

// Takes 7 bits per byte, highest group first, while the top bit is set: 0x81 0x05 gives (1<<7)|5 =
// 133. A sixth byte would be needed only past five bytes, which is treated as an error.
static inline uint32_t qx_bits_read_varint(qx_bit_reader* r) {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint32_t b = qx_bits_read(r, 8);
        if (b == 0xFFFFFFFFu) return 0xFFFFFFFFu;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    qx_set_error(QX_STATUS_BITS_END);
    return 0xFFFFFFFFu;
}

// The up-front check guarantees that none of the 32-bit chunk reads can fail partway.
static inline int qx_bits_skip(qx_bit_reader* r, size_t n) {
    if (n > qx_bits_remaining(r)) return QX_STATUS_BITS_END;
    while (n > 0) { unsigned step = n > 32 ? 32 : (unsigned)n; qx_bits_read(r, step); n -= step; }
    return 0;
}

static inline int qx_bits_read_bytes(qx_bit_reader* r, unsigned char* out, size_t n) {
    // The whole length is checked first, so a short buffer leaves `out` and the reader unchanged.
    if (n * 8 > qx_bits_remaining(r)) return QX_STATUS_BITS_END;
    for (size_t i = 0; i < n; ++i) out[i] = (unsigned char)qx_bits_read(r, 8);
    return 0;
}

// Drops the unread bits of the current byte, so the next read loads the byte at `pos`.
static inline void qx_bits_align(qx_bit_reader* r) { r->bits_left = 0; }
