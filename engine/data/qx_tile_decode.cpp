// Decoding one data tile: check byte, sections, count heads, old-style and new-style features.
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <type_traits>

#include "engine/base/qx_bits.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_tile.h"

namespace {

// The reads of one feature are small and many: kept in the loop that reads the features, the bit
// position stays in a register instead of going through memory at every call.
#define QX_HOT [[gnu::always_inline]] inline

// The 64 bits from byte `at` on, first bit highest.
inline uint64_t load_word(const unsigned char* at) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}

// A read position over part of the tile, by bit. Reads never pass `end`; each loads the whole
// word holding it, up to `readable` bytes from `data` (the tile's own end), and drops the bits it
// does not want: a dense tile makes several reads per feature, and reading byte by byte with a
// separate bit state cost more than the rest of the decode. `Padded`: the stream is followed by at
// least 8 loadable bytes, so no load needs its own check.
template <bool Padded>
struct BitsT {
    const unsigned char* data = nullptr;
    uint64_t bit = 0;     // the next bit, counted from data[0]
    uint64_t end = 0;     // the stream's length in bits
    size_t readable = 0;  // bytes from data that may be loaded: at least the stream's length

    BitsT(const unsigned char* d, size_t length, size_t loadable)
        : data(d), end((uint64_t)length * 8), readable(loadable < length ? length : loadable) {}

    // Whether a stream of `length` bytes with `loadable` bytes from its start may be read padded.
    static bool padded(size_t length, size_t loadable) { return length + 8 <= loadable; }

    QX_HOT uint64_t remaining() const { return end - bit; }

    // The next 57 bits at least, first bit highest; bytes past `readable` read as 0.
    QX_HOT uint64_t window() const {
        const size_t byte = (size_t)(bit >> 3);
        uint64_t w = 0;
        if (Padded || byte + 8 <= readable) {
            w = load_word(data + byte);
        } else {
            for (size_t i = 0; i < 8; ++i) w = w << 8 | (byte + i < readable ? data[byte + i] : 0u);
        }
        return w << (bit & 7);
    }
    // n from 0 to 32; false, with nothing read, past the end.
    QX_HOT bool take(unsigned n, uint32_t* out) {
        if (n > 32 || n > end - bit) return false;
        *out = n == 0 ? 0 : (uint32_t)(window() >> (64 - n));
        bit += n;
        return true;
    }
    QX_HOT bool skip(uint64_t n) {
        if (n > end - bit) return false;
        bit += n;
        return true;
    }
    QX_HOT bool read_bytes(unsigned char* out, size_t n) {
        if (n > (end - bit) / 8) return false;
        const unsigned k = (unsigned)(bit & 7);
        const unsigned char* in = data + (bit >> 3);
        if (k == 0) {
            std::memcpy(out, in, n);
        } else {
            // The last byte taken from is in[n], still inside the stream: its bits end at bit + 8n.
            for (size_t i = 0; i < n; ++i) out[i] = (unsigned char)(in[i] << k | in[i + 1] >> (8 - k));
        }
        bit += (uint64_t)n * 8;
        return true;
    }
};
using Bits = BitsT<false>;

// The frame's reader as a bit position, and back.
Bits bits_of(const qx_bit_reader* r) {
    Bits b(r->data, r->length, r->length);
    b.bit = (uint64_t)r->pos * 8 - r->bits_left;
    return b;
}
void store_bits(const Bits& b, qx_bit_reader* r) {
    r->pos = (size_t)((b.bit + 7) / 8);
    r->bits_left = (uint8_t)(r->pos * 8 - b.bit);
    r->current = r->bits_left ? (uint8_t)(b.data[r->pos - 1] & ((1u << r->bits_left) - 1u)) : 0;
}

// Point reads. A feature's points are read either with every read checked or, when the stream is
// known to hold the longest form of all of them, with one load per point and no check per point
// (the bulk source). Both give the same values.
template <class B>
struct CheckedBits {
    static constexpr bool kBulk = false;
    B& b;
    bool get(unsigned n, uint32_t* out) { return b.take(n, out); }
    bool skip(size_t n) { return b.skip(n); }
};

template <class B>
struct BulkBits {
    static constexpr bool kBulk = true;
    B& b;  // reads stay below its end (checked by the caller)
    uint64_t window() const { return b.window(); }
    // n from 1 to 32.
    bool get(unsigned n, uint32_t* out) {
        *out = (uint32_t)(b.window() >> (64 - n));
        b.bit += n;
        return true;
    }
    bool skip(size_t n) {
        b.bit += n;
        return true;
    }
};

template <class B>
int read_code(B& r, const qx_code_table* codes) {
    uint32_t value = 0, base = 0;
    uint32_t tj = 0, bj = 0;
    for (int i = 0; i < codes->item_count; ++i) {
        const unsigned char* it = codes->items + 4 * i;
        uint32_t b = it[0];
        uint32_t t = (uint32_t)(it[1] << 16 | it[2] << 8 | it[3]);
        if ((value & 0xFFFF) < t) break;
        uint32_t bits;
        if (b > 16 || !r.take(b, &bits)) return -1;
        value = ((value & 0xFFFF) << b) | bits;
        if (i > 0) base = base - (tj << bj) + t;
        tj = t;
        bj = b;
    }
    uint32_t index = (base - (tj << bj) + value) & 0xFFFF;
    if ((int)index >= codes->value_count) return -1;
    const unsigned char* v = codes->values + 3 * index;
    return v[0] << 8 | v[1];
}

// The code table prepared for one window: when every item takes 1 to 16 bits and all of them
// together fit in the 57 bits one load gives, a code is read from one load and checked against the
// stream's end once. The result is read_code's, reads past the end included (-1).
struct CodeWalk {
    static constexpr int kMaxItems = 8;
    bool usable = false;
    int count = 0;
    uint8_t bits[kMaxItems] = {};
    uint32_t threshold[kMaxItems] = {};
    uint32_t offset[kMaxItems] = {};  // added to the value when the walk ends after this item
    const qx_code_table* codes = nullptr;
    // Most codes end with the first item: its bits straight to the code (-1 for an index outside
    // the values), or kWalkOn where further items follow. Used when the first item is always read
    // and takes at most 8 bits.
    static constexpr int32_t kWalkOn = -2;
    unsigned first_bits = 0;  // 0: no table
    int32_t first[256];

    explicit CodeWalk(const qx_code_table* table) : codes(table) {
        if (table->item_count < 0 || table->item_count > kMaxItems) return;
        unsigned total = 0;
        uint32_t base = 0, tj = 0, bj = 0;
        for (int i = 0; i < table->item_count; ++i) {
            const unsigned char* it = table->items + 4 * i;
            const uint32_t b = it[0];
            const uint32_t t = (uint32_t)(it[1] << 16 | it[2] << 8 | it[3]);
            if (b < 1 || b > 16) return;
            total += b;
            if (i > 0) base = base - (tj << bj) + t;
            tj = t;
            bj = b;
            bits[i] = (uint8_t)b;
            threshold[i] = t;
            offset[i] = base - (tj << bj);
        }
        if (total > 57) return;
        count = table->item_count;
        usable = true;
        if (count == 0 || threshold[0] != 0 || bits[0] > 8) return;
        first_bits = bits[0];
        for (uint32_t v = 0; v < (1u << first_bits); ++v) {
            if (count > 1 && v >= threshold[1]) {
                first[v] = kWalkOn;
                continue;
            }
            const uint32_t index = (offset[0] + v) & 0xFFFF;
            first[v] = (int)index >= table->value_count ? -1
                                                        : table->values[3 * index] << 8 | table->values[3 * index + 1];
        }
    }

    template <class B>
    QX_HOT int read(B& r) const {
        if (!usable) return read_code(r, codes);
        uint64_t w = r.window();
        if (first_bits) {
            const int code = first[w >> (64 - first_bits)];
            if (code != kWalkOn) {
                if (first_bits > r.remaining()) return -1;
                r.bit += first_bits;
                return code;
            }
        }
        uint32_t value = 0, off = 0;
        unsigned used = 0;
        for (int i = 0; i < count; ++i) {
            if ((value & 0xFFFF) < threshold[i]) break;
            const unsigned b = bits[i];
            value = ((value & 0xFFFF) << b) | (uint32_t)(w >> (64 - b));
            w <<= b;
            used += b;
            off = offset[i];
        }
        if (used > r.remaining()) return -1;
        r.bit += used;
        const uint32_t index = (off + value) & 0xFFFF;
        if ((int)index >= codes->value_count) return -1;
        const unsigned char* v = codes->values + 3 * index;
        return v[0] << 8 | v[1];
    }
};

template <class B>
QX_HOT bool take_varint(B& r, uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint32_t b;
        if (!r.take(8, &b)) return false;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *out = v;
            return true;
        }
    }
    return false;  // longer than any 32-bit number
}

// Byte-aligned base-128 number at bytes[*pos], never past `end`.
bool byte_varint(const unsigned char* bytes, size_t end, size_t* pos, uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < 5 && *pos < end; ++i) {
        unsigned char b = bytes[(*pos)++];
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *out = v;
            return true;
        }
    }
    return false;
}

struct Head {
    uint32_t features, names, points;
};

Head old_head(const unsigned char* b) {
    return {(uint32_t)(b[0] << 8 | b[1]), (uint32_t)(b[2] << 4 | b[3] >> 4), (uint32_t)((b[3] & 0x0F) << 8 | b[4])};
}

Head new_head(const unsigned char* b) {
    return {(uint32_t)(b[0] << 3 | b[1] >> 5), (uint32_t)((b[1] & 0x1F) << 11 | b[2] << 3 | b[3] >> 5),
            (uint32_t)((b[3] & 0x1F) << 8 | b[4])};
}

struct Decoder {
    const qx_tile_params* p;
    qx_decoded_tile* t;
    int d;                    // data level − zoom
    size_t name_cap = 0;      // usable bytes of the name buffer
    size_t point_cap = 0;     // points the heads announce
    const unsigned char* tile_end;  // one past the tile's last byte
    int32_t prev_name_pos = 0;
    int16_t prev_name_len = -1;
    bool first = true;        // no feature read yet in this tile
    int ot = 255;             // object type of the feature being read, looked up once
    // Worked out once per tile rather than per feature.
    CodeWalk codes;
    int types_known;                     // type values the style counts
    const qx_style_entry* types;         // the style's entries, `type_entries` of them
    int type_entries;
    uint64_t longest_point;              // bits of a point in its longest form
    unsigned coord_bits;                 // bits of one full coordinate
    bool plain;                          // plain_run_allowed()
    bool packed_box;                     // coordinates in the block fit 16 bits

    Decoder(const qx_tile_params* params, qx_decoded_tile* tile, const unsigned char* end)
        : p(params), t(tile), d(params->data_level - params->zoom), tile_end(end), codes(&params->codes) {
        const qx_style_set* s = p->style;
        types_known = s ? s->type_num : 0;
        types = s ? s->types.data() : nullptr;
        type_entries = s ? (int)s->types.size() : 0;
        coord_bits = (unsigned)(p->block_shift + 8);
        longest_point = (uint64_t)(2 + 2 * coord_bits);
        plain = plain_run_allowed();
#if defined(__SSE2__)
        packed_box = coord_bits <= 14;  // coordinates from 0 to 1 << coord_bits
#else
        packed_box = false;
#endif
    }

    QX_HOT int obj_type(int type) const {
        if (type < 0 || type >= type_entries) return 255;
        return types[(size_t)type].obj_type;
    }

    template <class B>
    QX_HOT bool put_name(B& r, uint32_t len, int32_t* pos) {
        if (t->name_fill + len > name_cap) return false;
        if (!r.read_bytes((unsigned char*)t->names.data() + t->name_fill, len)) return false;
        *pos = (int32_t)t->name_fill;
        t->name_fill += len;
        return true;
    }

    // 0 kept, QX_STATUS_POINT_FILTERED skipped, QX_STATUS_TILE_DAMAGED bad.
    template <class Source>
    QX_HOT int read_point(Source& b, bool end_point, _qx_point* out) {
        const int s = p->block_shift;
        const int bits = s + 8;
        const int32_t side_len = 1 << bits;
        uint32_t code;
        uint64_t w = 0;  // bulk reads: the code and the coordinates from one load
        if constexpr (Source::kBulk) {
            w = b.window();
            code = (uint32_t)(w >> 62);
            w <<= 2;
            b.skip(2);
        } else if (!b.get(2, &code)) {
            return QX_STATUS_TILE_DAMAGED;
        }
        // Every point at the data's own level or finer; else the strong ones and the ends.
        bool keep = d <= 0 || (int)code >= d + 1 || code == 1 || end_point ||
                    (p->suffix_len == 0 && p->zoom == 9 && code == 2);
        if (!keep) return b.skip((size_t)(2 * bits)) ? QX_STATUS_POINT_FILTERED : QX_STATUS_TILE_DAMAGED;
        int32_t x, y;
        uint32_t v;
        auto read = [&](unsigned n) {
            if constexpr (Source::kBulk) {
                v = (uint32_t)(w >> (64 - n));
                return b.skip(n);
            } else {
                return b.get(n, &v);
            }
        };
        if (code == 1) {
            if (!read((unsigned)(s + 10))) return QX_STATUS_TILE_DAMAGED;
            int32_t at = (int32_t)(v >> 2);
            switch (v & 3) {
            case 0: x = 0; y = at; break;
            case 1: x = at; y = side_len; break;
            case 2: x = side_len; y = at; break;
            default: x = at; y = 0; break;
            }
        } else {
            if (!read((unsigned)(2 * bits))) return QX_STATUS_TILE_DAMAGED;
            x = (int32_t)(v >> bits);
            y = (int32_t)(v & (uint32_t)(side_len - 1));
            if (code == 3) {
                if (x == side_len - 1 && y == 0) x = side_len;
                else if (x == side_len - 1 && y == side_len - 1) x = y = side_len;
                else if (x == 0 && y == side_len - 1) y = side_len;
            }
        }
        int64_t ax = (int64_t)x + (int64_t)p->block_x * 256;
        int64_t ay = (int64_t)y + (int64_t)p->block_y * 256;
        if (d > 0) {
            ax >>= d;
            ay >>= d;
        } else if (d < 0) {
            ax <<= -d;
            ay <<= -d;
        }
        if (ax > INT32_MAX || ay > INT32_MAX) return QX_STATUS_TILE_DAMAGED;
        *out = {(int32_t)ax, (int32_t)ay, (int32_t)code};
        return 0;
    }

    // `count` points into the tile from f->point_start on; 0 or the failing point's code.
    template <class Source>
    QX_HOT int read_point_run(Source& b, uint32_t count, qx_feature* f, const char* who) {
        _qx_point* out = t->points.data() + t->point_fill;
        int32_t box[4] = {0, 0, 0, 0};
        uint32_t kept = 0;
        for (uint32_t i = 0; i < count; ++i) {
            _qx_point pt;
            int rc = read_point(b, i == 0 || i + 1 == count, &pt);
            if (rc == QX_STATUS_POINT_FILTERED) continue;
            if (rc) {
                QX_LOG(QX_LOG_ERROR, i == 0 ? "%s failed: invalid point1"
                                            : "%s failed: QX_STATUS_TILE_DATA_ERROR, invalid point 2", who);
                return rc;
            }
            out[kept] = pt;
            if (kept == 0) {
                box[0] = box[2] = pt.x;
                box[1] = box[3] = pt.y;
            } else {
                if (pt.x < box[0]) box[0] = pt.x;
                if (pt.y < box[1]) box[1] = pt.y;
                if (pt.x > box[2]) box[2] = pt.x;
                if (pt.y > box[3]) box[3] = pt.y;
            }
            ++kept;
        }
        t->point_fill += kept;
        if (kept > 0) std::memcpy(f->box, box, sizeof box);
        f->point_count = (uint16_t)kept;
        return 0;
    }

    // The bulk reads where every point is kept (the data's own level) and no point can leave the
    // 32-bit range: the same values as read_point_run, without its per-point filter and checks.
    bool plain_run_allowed() const {
        const int64_t side = (int64_t)1 << (p->block_shift + 8);
        const int64_t bx = (int64_t)p->block_x * 256, by = (int64_t)p->block_y * 256;
        return d == 0 && bx >= INT32_MIN && by >= INT32_MIN && bx + side <= INT32_MAX && by + side <= INT32_MAX;
    }
    // A point of a plain run in block coordinates, from its code and the bits that follow the
    // code (first bit highest); the bits it takes, its code's included.
    QX_HOT static unsigned plain_point(uint32_t code, uint64_t w, unsigned bits, int32_t* x, int32_t* y) {
        const int32_t side_len = 1 << bits;
        if (code == 1) [[unlikely]] {
            const uint32_t v = (uint32_t)(w >> (64 - (bits + 2)));
            const int32_t at = (int32_t)(v >> 2);
            switch (v & 3) {
            case 0: *x = 0; *y = at; break;
            case 1: *x = at; *y = side_len; break;
            case 2: *x = side_len; *y = at; break;
            default: *x = at; *y = 0; break;
            }
            return 2 + bits + 2;
        }
        const uint32_t v = (uint32_t)(w >> (64 - 2 * bits));
        *x = (int32_t)(v >> bits);
        *y = (int32_t)(v & (uint32_t)(side_len - 1));
        if (code == 3) [[unlikely]] {
            if (*x == side_len - 1 && *y == 0) *x = side_len;
            else if (*x == side_len - 1 && *y == side_len - 1) *x = *y = side_len;
            else if (*x == 0 && *y == side_len - 1) *y = side_len;
        }
        return 2 + 2 * bits;
    }
    // `Loadable`: every load of the run lies inside the bytes that may be loaded, so none is
    // checked. `Packed`: the coordinates in the block fit 16 bits, and the box is kept as two
    // pairs of them while the points are read. `Bits`: the coordinate width when known here (the
    // one-tile blocks of dense areas), else 0.
    template <bool Loadable, bool Packed, unsigned Bits, class B>
    QX_HOT void read_plain_run(B& b, uint32_t count, qx_feature* f) {
        const unsigned bits = Bits ? Bits : coord_bits, full_bits = 2 * bits;
        const int32_t bx = p->block_x * 256, by = p->block_y * 256;
        const unsigned char* const data = b.data;
        uint64_t bit = b.bit;
        _qx_point* const out = t->points.data() + t->point_fill;
        _qx_point* const stop = out + count;
#if defined(__SSE2__)
        __m128i lo = _mm_set1_epi16(INT16_MAX), hi = _mm_set1_epi16(INT16_MIN);
        const __m128i origin = _mm_set_epi32(0, 0, by, bx);
#endif
        for (_qx_point* o = out; o != stop; ++o) {
            uint64_t w;
            if constexpr (Loadable) {
                w = load_word(data + (bit >> 3)) << (bit & 7);
            } else {
                b.bit = bit;
                w = b.window();
            }
            const uint32_t code = (uint32_t)(w >> 62);
            w <<= 2;
#if defined(__SSE2__)
            if constexpr (Packed) {
                __m128i xy;
                if (Bits == 8 && (code & 1) == 0) [[likely]] {
                    // Codes 0 and 2 at 8 bits: x is the high byte of the pair, y the low one.
                    // Bytes widened to 16-bit lanes and swapped take fewer steps than the two
                    // numbers taken apart and put together again.
                    const __m128i yx = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)(w >> 48)), _mm_setzero_si128());
                    xy = _mm_shufflelo_epi16(yx, _MM_SHUFFLE(3, 2, 0, 1));
                    bit += 2 + full_bits;
                } else {
                    int32_t x, y;
                    bit += plain_point(code, w, bits, &x, &y);
                    xy = _mm_cvtsi32_si128((int)((uint32_t)x | (uint32_t)y << 16));
                }
                lo = _mm_min_epi16(lo, xy);
                hi = _mm_max_epi16(hi, xy);
                // The point from the same pair, widened and moved to the block's origin in one
                // step: the origin stays in a vector register instead of two spilled ones.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o),
                                 _mm_add_epi32(_mm_unpacklo_epi16(xy, _mm_setzero_si128()), origin));
                o->z = (int32_t)code;
                continue;
            }
#endif
            int32_t x, y;
            bit += plain_point(code, w, bits, &x, &y);
            *o = {x + bx, y + by, (int32_t)code};
        }
        b.bit = bit;
#if defined(__SSE2__)
        if constexpr (Packed) {
            if (count > 0) {
                // {x0, y0, x1, y1} widened to 32 bits, moved to the block's origin.
                const __m128i pairs = _mm_unpacklo_epi32(lo, hi);
                const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(pairs, pairs), 16);
                const __m128i box = _mm_add_epi32(wide, _mm_set_epi32(by, bx, by, bx));
                std::memcpy(f->box, &box, sizeof f->box);
            }
        } else
#endif
        // The box from the points written: a second short pass keeps the loop above in registers.
        if (count > 0) {
            int32_t x0 = out->x, y0 = out->y, x1 = x0, y1 = y0;
            for (const _qx_point* o = out + 1; o != stop; ++o) {
                x0 = o->x < x0 ? o->x : x0;
                y0 = o->y < y0 ? o->y : y0;
                x1 = o->x > x1 ? o->x : x1;
                y1 = o->y > y1 ? o->y : y1;
            }
            f->box[0] = x0;
            f->box[1] = y0;
            f->box[2] = x1;
            f->box[3] = y1;
        }
        t->point_fill += count;
        f->point_count = (uint16_t)count;
    }

    // Points of one feature into the tile; 0, QX_STATUS_NO_POINTS or QX_STATUS_TILE_DAMAGED.
    template <class B>
    QX_HOT int read_points(B& r, qx_feature* f, const char* who) {
        uint32_t count = 1;
        if (ot != 0) {
            if (!r.take(8, &count)) return QX_STATUS_TILE_DAMAGED;
            if (count == 255) {
                uint32_t more;
                if (!r.take(16, &more)) return QX_STATUS_TILE_DAMAGED;
                count += more;
            }
        }
        return read_counted_points(r, f, count, who);
    }

    // The name flag and the point count of a feature without a name, from one load, as
    // read_name and read_points take them. False, with nothing read, for a name, a count of
    // 255 and more, a point feature or a stream that ends sooner: those go field by field.
    template <class B>
    QX_HOT bool read_unnamed_count(B& r, qx_feature* f, uint32_t* count) {
        if (ot == 0 || r.remaining() < 9) return false;
        const uint64_t w = r.window();
        if (w >> 63) return false;
        const uint32_t c = (uint32_t)(w >> 55) & 0xFF;
        if (c == 255) return false;
        r.bit += 9;
        prev_name_pos = f->name_pos;
        prev_name_len = f->name_len;
        first = false;
        *count = c;
        return true;
    }

    template <class B>
    QX_HOT int read_counted_points(B& r, qx_feature* f, uint32_t count, const char* who) {
        if (count > 0xFFFF || t->point_fill + count > point_cap) {
            QX_LOG(QX_LOG_ERROR, "%s failed: cur_point > tile_point_num: %i > %i", who,
                   (int)(t->point_fill + count), (int)point_cap);
            return QX_STATUS_TILE_DAMAGED;
        }
        f->point_start = (int32_t)t->point_fill;
        // Every point takes at most a code and two full coordinates.
        const uint64_t longest = (uint64_t)count * longest_point;
        int rc;
        if (longest <= r.remaining()) {
            if (plain) {
                // The last load starts below the run's last bit.
                if (((r.bit + longest) >> 3) + 8 > r.readable) read_plain_run<false, false, 0>(r, count, f);
                else if (coord_bits == 8) read_plain_run<true, true, 8>(r, count, f);
                else if (packed_box) read_plain_run<true, true, 0>(r, count, f);
                else read_plain_run<true, false, 0>(r, count, f);
                rc = 0;
            } else {
                BulkBits<B> b{r};
                rc = read_point_run(b, count, f, who);
            }
        } else {
            CheckedBits<B> b{r};
            rc = read_point_run(b, count, f, who);
        }
        if (rc) return rc;
        if (f->point_count == 0) {
            QX_LOG(QX_LOG_INFO, "there is no point in this feature: %i", (int)f->type);
            return QX_STATUS_NO_POINTS;
        }
        return 0;
    }

    // The name of a feature: a 1-bit flag, an 8-bit length, the bytes. A length of 0 after the
    // first feature repeats the previous feature's name.
    template <class B>
    QX_HOT bool read_name(B& r, qx_feature* f, bool new_style, const char* who) {
        uint32_t flag, len;
        if (!r.take(1, &flag)) return false;
        if (flag) {
            if (!r.take(8, &len)) {
                QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT%s", who, new_style ? "3" : "2");
                return false;
            }
            if (len > 0 || first) {
                if (!put_name(r, len, &f->name_pos)) {
                    QX_LOG(QX_LOG_ERROR, "%s failed: name buf OVERFLOAT: %i, %i, %i", who, (int)name_cap,
                           (int)t->name_fill, (int)len);
                    return false;
                }
                f->name_len = (int16_t)len;
                f->has_name = true;
            } else {
                f->name_pos = prev_name_len >= 0 ? prev_name_pos : (int32_t)t->name_fill;
                f->name_len = prev_name_len >= 0 ? prev_name_len : 0;
                f->has_name = new_style || prev_name_len > 0;
            }
        }
        prev_name_pos = f->name_pos;
        prev_name_len = f->name_len;
        return true;
    }

    // Colour, extra names, zoom offset and the values of roads, from `a`.
    template <class A>
    QX_HOT bool read_attributes(A& a, qx_feature* f, const char* who) {
        uint32_t bit, v;
        if (!a.take(1, &bit)) return false;
        if (bit) {
            int c = codes.read(a);
            if (c < 0 || c > 255) {
                QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT1", who);
                return false;
            }
            f->color_index = (uint8_t)c;
        }
        if (f->has_name) {
            if (!a.take(1, &bit)) return false;
            if (bit) {
                if (!a.take(1, &v)) {
                    QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT5", who);
                    return false;
                }
                f->extra_count = (uint8_t)(v + 1);
                for (int i = 0; i < f->extra_count; ++i) {
                    uint32_t len;
                    if (!a.take(8, &len)) {
                        QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT6", who);
                        return false;
                    }
                    if (!put_name(a, len, &f->extra_pos[i])) {
                        QX_LOG(QX_LOG_ERROR, "%s failed: TILE_MEMBUF_OVERFLOAT: %i, %i, %i", who, (int)name_cap,
                               (int)t->name_fill, (int)len);
                        return false;
                    }
                    f->extra_len[i] = (int16_t)len;
                }
            }
        }
        if (p->data_level == 16) {
            if (!a.take(2, &v)) return false;
            f->zoom_offset = (uint8_t)v;
            if (ot == 3) {
                if (!a.take(1, &bit)) return false;
                if (bit) {
                    if (!a.take(4, &v)) return false;
                    f->value4 = (uint8_t)v;
                }
                if (!a.take(1, &v)) return false;
                f->value1 = (uint8_t)v;
            }
        }
        return true;
    }

    // Buildings: marked corners, the first points of further pieces, the stored number.
    template <class B>
    QX_HOT bool read_building(B& r, qx_feature* f) {
        uint32_t bit, v;
        _qx_point* pts = t->points.data() + f->point_start;
        if (!r.take(1, &bit)) return false;
        if (bit) {
            for (int i = 0; i < f->point_count; ++i) {
                if (pts[i].z != 1 && pts[i].z != 3) continue;
                if (!r.take(1, &v)) return false;
                if (v) pts[i].z = 4;
            }
        }
        if (!r.take(1, &bit)) return false;
        if (bit) {
            uint32_t k;
            if (!take_varint(r, &k) || k > f->point_count) return false;
            uint32_t index = 0;
            for (uint32_t i = 0; i < k; ++i) {
                if (!take_varint(r, &v)) return false;
                index += v;
                if (index >= f->point_count) return false;
                pts[index].z += 100;
            }
            f->piece_marks = (uint16_t)k;
        }
        if (!take_varint(r, &v)) return false;
        f->height = v;
        return true;
    }

    QX_HOT void finish(qx_feature* f) {
        f->mergeable = ot != 0 && ot != 1 && ot != 5;
        t->point_total += f->point_count;
        if (f->name_len > 0) t->name_total += f->name_len;
        ++t->feature_count;
    }

    int type_count() const { return types_known; }

    // Features are read straight into their place in the tile (a record put together aside and
    // copied in stalls on the copy) and taken back out when they are not kept.
    QX_HOT qx_feature& open_feature() { return t->features.emplace_back(); }
    QX_HOT int close_feature(int rc) {
        if (rc) t->features.pop_back();
        return rc;
    }

    // One old-style feature; 0, QX_STATUS_NO_POINTS (dropped) or QX_STATUS_TILE_DAMAGED.
    template <class B>
    QX_HOT int read_old(B& r, B* attrs) {
        return close_feature(read_old_into(r, attrs, open_feature()));
    }
    template <class B>
    QX_HOT int read_old_into(B& r, B* attrs, qx_feature& f) {
        static const char* const who = "_qx_read_feature";
        int type = codes.read(r);
        if (type < 0) {
            QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT1", who);
            return QX_STATUS_TILE_DAMAGED;
        }
        if (type >= type_count()) {
            QX_LOG(QX_LOG_ERROR, "_qx_read_feature failed: invalid type: %i", type);
            return QX_STATUS_TILE_DAMAGED;
        }
        f.type = (uint16_t)type;
        ot = obj_type(type);
        if (!read_name(r, &f, false, who)) return QX_STATUS_TILE_DAMAGED;
        first = false;
        int rc = read_points(r, &f, who);
        if (rc) return rc;
        if (attrs && !read_attributes(*attrs, &f, who)) return QX_STATUS_TILE_DAMAGED;
        finish(&f);
        return 0;
    }

    // One new-style feature from bytes [*pos, end); 0, QX_STATUS_UNKNOWN_TYPE or
    // QX_STATUS_NO_POINTS (skipped), QX_STATUS_TILE_DAMAGED.
    QX_HOT int read_new(const unsigned char* bytes, size_t end, size_t* pos) {
        return close_feature(read_new_into(bytes, end, pos, open_feature()));
    }
    QX_HOT int read_new_into(const unsigned char* bytes, size_t end, size_t* pos, qx_feature& f) {
        static const char* const who = "_qx_read_new_feature";
        uint32_t len;
        if (!byte_varint(bytes, end, pos, &len) || len > end - *pos) {
            QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_TILE_DATA_ERROR", who);
            return QX_STATUS_TILE_DAMAGED;
        }
        const unsigned char* start = bytes + *pos;
        const size_t loadable = (size_t)(tile_end - start);
        *pos += len;  // the next feature starts here whatever this one holds
        if (Bits::padded(len, loadable)) {
            BitsT<true> r(start, len, loadable);
            return read_new_body(r, f);
        }
        Bits r(start, len, loadable);
        return read_new_body(r, f);
    }
    // The usual end of a new-style feature, without a name, colour, road values, marked corners
    // or pieces: its flags and a building's number from one load, checked against the feature's
    // end once. False, with nothing read, for any other end (or a damaged one): read_attributes
    // and read_building take it field by field.
    template <class B>
    QX_HOT bool read_short_tail(B& r, qx_feature* f) {
        const bool level16 = p->data_level == 16;
        if (f->has_name || (level16 && ot == 3)) return false;
        uint64_t w = r.window();
        if (w >> 63) return false;  // a colour
        unsigned used = 1;
        uint32_t zoom_offset = 0;
        if (level16) {
            zoom_offset = (uint32_t)(w >> 61) & 3;
            used += 2;
        }
        uint32_t height = 0;
        if (ot == 5) {
            if ((w << used) >> 62) return false;  // marked corners or pieces
            used += 2;
            // At most five bytes of 7 bits (45 bits with the 12 above, within the load).
            for (int i = 0;; ++i) {
                if (i == 5) return false;
                const uint32_t b = (uint32_t)((w << used) >> 56);
                used += 8;
                height = (height << 7) | (b & 0x7F);
                if (!(b & 0x80)) break;
            }
        }
        if (used > r.remaining()) return false;
        r.bit += used;
        f->zoom_offset = (uint8_t)zoom_offset;
        if (ot == 5) f->height = height;
        return true;
    }

    template <class B>
    QX_HOT int read_new_body(B& r, qx_feature& f) {
        static const char* const who = "_qx_read_new_feature";
        int code = codes.read(r);
        if (code < 0) {
            QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT1", who);
            return QX_STATUS_TILE_DAMAGED;
        }
        int type = code + 40;
        if (type >= type_count()) return QX_STATUS_UNKNOWN_TYPE;
        if (type <= 40) QX_LOG(QX_LOG_ERROR, "error new type :%i", type);
        f.type = (uint16_t)type;
        ot = obj_type(type);
        uint32_t count;
        int rc;
        if (read_unnamed_count(r, &f, &count)) {
            rc = read_counted_points(r, &f, count, who);
        } else {
            if (!read_name(r, &f, true, who)) return QX_STATUS_TILE_DAMAGED;
            first = false;
            rc = read_points(r, &f, who);
        }
        if (rc) return rc;
        if (read_short_tail(r, &f)) {
            finish(&f);
            return 0;
        }
        if (!read_attributes(r, &f, who)) return QX_STATUS_TILE_DAMAGED;
        if (ot == 5 && !read_building(r, &f)) {
            QX_LOG(QX_LOG_ERROR, "%s failed: QX_STATUS_BUF_OVERFLOAT7", who);
            return QX_STATUS_TILE_DAMAGED;
        }
        finish(&f);
        return 0;
    }
};

int damaged(const char* why) {
    QX_LOG(QX_LOG_ERROR, "%s", why);
    return QX_STATUS_TILE_DAMAGED;
}

}  // namespace

int qx_tile_read_code(qx_bit_reader* reader, const qx_code_table* codes) {
    Bits b = bits_of(reader);
    const int code = read_code(b, codes);
    store_bits(b, reader);
    return code;
}

int qx_tile_head_index(int level_minus_zoom, int zoom, int suffix_len) {
    if (level_minus_zoom == 2) return (zoom == 9 && suffix_len == 0) ? 1 : 0;
    if (level_minus_zoom == 1) return 1;
    return 2;
}

int qx_tile_decode(const unsigned char* bytes, size_t length, const qx_tile_params* p, qx_decoded_tile* out) {
    // A tile decoded again keeps its buffers: no allocation once they are large enough.
    std::vector<qx_feature> features_store = std::move(out->features);
    std::vector<char> names_store = std::move(out->names);
    std::vector<_qx_point> points_store = std::move(out->points);
    *out = qx_decoded_tile{};
    features_store.clear();
    names_store.clear();
    out->features = std::move(features_store);
    out->names = std::move(names_store);
    out->points = std::move(points_store);
    out->block_x = p->block_x;
    out->block_y = p->block_y;
    out->zoom = p->zoom;
    out->region_id = p->region_id;
    out->block_shift = p->block_shift;
    out->byte_length = length;
    const size_t v_len = (size_t)(p->suffix_len < 0 ? 0 : p->suffix_len);
    if (!bytes || p->block_shift < 0 || p->block_shift > 8 || length < 15 + v_len)
        return damaged("_qx_load_tile_from_region failed: QX_STATUS_TILE_DATA_ERROR");
    if (v_len >= 1) {
        // Thirty-two bytes at a time in two independent lanes, then eight, folded at the end.
        typedef uint64_t Wide __attribute__((vector_size(16)));
        Wide lane0 = {0, 0}, lane1 = {0, 0};
        size_t i = 0;
        for (; i + 32 <= length; i += 32) {
            Wide w0, w1;
            std::memcpy(&w0, bytes + i, 16);
            std::memcpy(&w1, bytes + i + 16, 16);
            lane0 ^= w0;
            lane1 ^= w1;
        }
        lane0 ^= lane1;
        uint64_t wide = lane0[0] ^ lane0[1];
        for (; i + 8 <= length; i += 8) {
            uint64_t w;
            std::memcpy(&w, bytes + i, 8);
            wide ^= w;
        }
        for (int shift = 32; shift >= 8; shift /= 2) wide ^= wide >> shift;
        unsigned char x = (unsigned char)wide;
        for (; i < length; ++i) x ^= bytes[i];
        if (x != 0xFF) return damaged("check failed, invalid tile");
    }
    const size_t body_end = length - v_len;
    size_t old_end = body_end;
    const unsigned char* attr = nullptr;
    size_t attr_len = 0;
    const unsigned char* news = nullptr;
    size_t news_len = 0;
    if (v_len >= 3) {
        size_t v = (size_t)(bytes[length - 3] << 8 | bytes[length - 2]);
        if (v < 15 || v > body_end) return damaged("_qx_get_tile_buf failed: section offset outside the tile");
        old_end = v;
        size_t pos = v;
        while (pos < body_end) {
            unsigned char tag = bytes[pos++];
            uint32_t len;
            if (!byte_varint(bytes, body_end, &pos, &len) || len > body_end - pos)
                return damaged("_qx_get_tile_buf failed: section outside the tile");
            if (tag == 0) {
                attr = bytes + pos;
                attr_len = len;
            } else if (tag == 1) {
                news = bytes + pos;
                news_len = len;
            }
            pos += len;
        }
        if (news && news_len < 15) return damaged("_qx_get_tile_buf failed: short new-style section");
    }

    Decoder dec(p, out, bytes + length);
    int hi = qx_tile_head_index(dec.d, p->zoom, p->suffix_len);
    Head main = old_head(bytes + 5 * hi);
    Head extra = news ? new_head(news + 5 * hi) : Head{0, 0, 0};
    uint32_t features = main.features + extra.features;
    uint32_t names = main.names + extra.names;
    uint32_t points = main.points + extra.points;
    if (features == 0) return 0;
    if (features > length / 2 || points > length / 2)
        return damaged("_qx_load_tile_from_region failed: QX_STATUS_TILE_DATA_ERROR");

    dec.name_cap = names < length ? names : length;
    dec.point_cap = points;
    out->features.reserve(features + 1);
    out->names.assign(dec.name_cap + 1, 0);
    // Points are written before anything reads them (up to point_fill): a buffer kept from an
    // earlier decode is not cleared again.
    if (out->points.size() < points + 1) out->points.resize(points + 1);

    // Loads may run to the tile's end.
    uint32_t expected_old = main.features;
    uint32_t expected = features;
    // Both streams padded, or both read with checked loads.
    auto read_old = [&](auto& r, auto& a) {
        while ((uint32_t)out->feature_count < expected_old) {
            int rc = dec.read_old(r, attr ? &a : nullptr);
            if (rc == QX_STATUS_NO_POINTS) {
                --expected_old;
                --expected;
            } else if (rc) {
                return false;
            }
        }
        return true;
    };
    const size_t old_len = old_end - 15, a_len = attr ? attr_len : 0;
    const size_t a_loadable = attr ? (size_t)(bytes + length - attr) : 0;
    bool old_read;
    if (Bits::padded(old_len, length - 15) && (!attr || Bits::padded(a_len, a_loadable))) {
        BitsT<true> r(bytes + 15, old_len, length - 15);
        BitsT<true> a(attr, a_len, a_loadable);
        old_read = read_old(r, a);
    } else {
        Bits r(bytes + 15, old_len, length - 15);
        Bits a(attr, a_len, a_loadable);
        old_read = read_old(r, a);
    }
    if (!old_read) {
        *out = qx_decoded_tile{};
        return damaged("_qx_load_tile_from_region failed: QX_STATUS_TILE_DATA_ERROR");
    }
    if (news) {
        size_t pos = 15;
        while ((uint32_t)out->feature_count < expected) {
            int rc = dec.read_new(news, news_len, &pos);
            if (rc == QX_STATUS_NO_POINTS || rc == QX_STATUS_UNKNOWN_TYPE) {
                --expected;
            } else if (rc) {
                *out = qx_decoded_tile{};
                return damaged("_qx_load_tile_from_region failed: QX_STATUS_TILE_DATA_ERROR");
            }
        }
    }
    return 0;
}
