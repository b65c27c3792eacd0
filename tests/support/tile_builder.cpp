// Test-only writer of data tiles; every choice here mirrors the decoder's reading.
#include "tests/support/tile_builder.h"

#include <iconv.h>

#include <stdexcept>

namespace testing_support {
namespace {

// Packs bits most significant first: bits_ counts the bits used in the last byte, and a fresh zero
// byte is added whenever it wraps to 0.
class BitWriter {
public:
    // Writes the low n bits of value, highest first; put(5, 3) on an empty writer gives the byte
    // 0b10100000.
    void put(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bits_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= (unsigned char)(1u << (7 - bits_));
            bits_ = (bits_ + 1) % 8;
        }
    }
    // Seven-bit groups, most significant first, with 0x80 on every group but the last: 300 gives
    // groups 0x2C and 0x02 and is written 0x82 0x2C.
    void varint(uint32_t v) {
        unsigned char groups[5];
        int n = 0;
        do {
            groups[n++] = v & 0x7F;
            v >>= 7;
        } while (v);
        for (int i = n - 1; i >= 0; --i) put(groups[i] | (i ? 0x80 : 0), 8);
    }
    void bytes(const std::string& s) {
        for (unsigned char c : s) put(c, 8);
    }
    std::vector<unsigned char> take() {
        // Resets the bit count, so the next put starts a new byte of an empty buffer.
        bits_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<unsigned char> bytes_;
    int bits_ = 0;
};

// The same varint as whole bytes appended to a byte vector.
void byte_varint(std::vector<unsigned char>& out, uint32_t v) {
    BitWriter w;
    w.varint(v);
    for (unsigned char b : w.take()) out.push_back(b);
}

// Codes below 12 take 4 bits; larger ones take a 4-bit prefix 12 + (k-12)/256 and an 8-bit
// remainder. Example: 300 gives prefix 13 and remainder 32. The prefix fits 4 bits only while k is
// below 1036.
void put_code(BitWriter& w, int k) {
    if (k < 12) {
        w.put((uint32_t)k, 4);
    } else {
        w.put((uint32_t)(12 + (k - 12) / 256), 4);
        w.put((uint32_t)((k - 12) % 256), 8);
    }
}

// Object kind of a style type, or 255 for a type outside the style's table.
int obj_of(const qx_style_set& style, int type) {
    return type >= 0 && type < (int)style.types.size() ? style.types[(size_t)type].obj_type : 255;
}

// State carried from feature to feature: first and prev_len decide how a repeated name is read,
// and names and points sum byte and point counts for the section heads.
struct Writer {
    const TileSpec& spec;
    const qx_style_set& style;
    bool first = true;
    int prev_len = -1;
    uint32_t names = 0, points = 0;

    // Returns whether the decoder will see the feature as named.
    bool name(BitWriter& w, const TileFeature& f, bool new_style) {
        bool has = false;
        int len = -1;
        // A 0 bit for no name; else a 1 bit and an 8-bit length, where length 0 repeats the
        // previous name.
        if (!f.named) {
            w.put(0, 1);
        } else {
            w.put(1, 1);
            if (f.repeat_name || f.name.empty()) {  // a length of 0 repeats
                w.put(0, 8);
                // A repeat on the very first feature counts as named with length 0. Later repeats
                // take the previous length; new-style features always count as named, old-style
                // ones only when that length was above 0.
                if (first) {
                    len = 0;
                    has = true;
                } else {
                    len = prev_len >= 0 ? prev_len : 0;
                    has = new_style || prev_len > 0;
                }
            } else {
                w.put((uint32_t)f.name.size(), 8);
                w.bytes(f.name);
                names += (uint32_t)f.name.size();
                len = (int)f.name.size();
                has = len > 0 || first;
            }
        }
        first = false;
        // An unnamed feature leaves -1, so a repeat right after it takes length 0.
        prev_len = len;
        return has;
    }

    void feature_points(BitWriter& w, const TileFeature& f) {
        // Coordinates take block_shift + 8 bits, and side is the far edge: block_shift 0 gives 8
        // bits and side 256.
        const int bits = spec.block_shift + 8;
        const int32_t side = 1 << bits;
        // Kind 0 writes no count. Counts of 255 or more escape as 255 plus the rest in 16 bits, so
        // 300 points write 255 then 45.
        if (obj_of(style, f.type) != 0) {
            if (f.points.size() >= 255) {
                w.put(255, 8);
                w.put((uint32_t)(f.points.size() - 255), 16);
            } else {
                w.put((uint32_t)f.points.size(), 8);
            }
        }
        points += (uint32_t)f.points.size();
        for (const TilePoint& p : f.points) {
            w.put((uint32_t)p.code, 2);
            // Border points are stored as a position along one side plus a 2-bit side number. With
            // side 256, point (64, 256) is side 1 at 64, written as 64<<2|1 = 257 in 10 bits.
            if (p.code == 1) {
                uint32_t s, at;
                if (p.x == 0) s = 0, at = (uint32_t)p.y;
                else if (p.y == side) s = 1, at = (uint32_t)p.x;
                else if (p.x == side) s = 2, at = (uint32_t)p.y;
                else s = 3, at = (uint32_t)p.x;
                w.put(at << 2 | s, bits + 2);
            } else {
                // Other points on the far edge move to side - 1, so they fit in bits bits.
                int32_t x = p.x == side ? side - 1 : p.x;
                int32_t y = p.y == side ? side - 1 : p.y;
                w.put((uint32_t)x, bits);
                w.put((uint32_t)y, bits);
            }
        }
    }

    void attributes(BitWriter& w, const TileFeature& f, bool has_name) {
        // A flag bit and then the colour code when colour_index is 0 or more.
        w.put(f.color_index >= 0, 1);
        if (f.color_index >= 0) put_code(w, f.color_index);
        if (has_name) {
            w.put(!f.extra_names.empty(), 1);
            if (!f.extra_names.empty()) {
                // Extra names only follow a named feature: one bit holds the count minus 1, so one
                // or two extras.
                w.put((uint32_t)(f.extra_names.size() - 1), 1);
                for (const std::string& e : f.extra_names) {
                    w.put((uint32_t)e.size(), 8);
                    w.bytes(e);
                    names += (uint32_t)e.size();
                }
            }
        }
        // Data level 16 adds a 2-bit zoom offset; kind 3 also gets an optional 4-bit value4 and a
        // 1-bit value1.
        if (spec.data_level == 16) {
            w.put((uint32_t)f.zoom_offset, 2);
            if (obj_of(style, f.type) == 3) {
                w.put(f.value4 >= 0, 1);
                if (f.value4 >= 0) w.put((uint32_t)f.value4, 4);
                w.put((uint32_t)f.value1, 1);
            }
        }
    }

    void building(BitWriter& w, const TileFeature& f) {
        w.put(!f.corner_marks.empty(), 1);
        if (!f.corner_marks.empty()) {
            // A mark bit only for points with code 1 or 3, which is where the decoder expects
            // them.
            for (size_t i = 0; i < f.points.size(); ++i) {
                if (f.points[i].code != 1 && f.points[i].code != 3) continue;
                bool marked = false;
                for (int m : f.corner_marks) marked |= m == (int)i;
                w.put(marked, 1);
            }
        }
        w.put(!f.piece_starts.empty(), 1);
        if (!f.piece_starts.empty()) {
            w.varint((uint32_t)f.piece_starts.size());
            int at = 0;
            // Piece starts go as a count and then differences from the previous start; 3 then 7
            // give varints 2, 3, 4.
            for (int s : f.piece_starts) {
                w.varint((uint32_t)(s - at));
                at = s;
            }
        }
        w.varint(f.height);
    }
};

// Old head: 16-bit feature count, 12-bit name bytes and 12-bit point count packed into 5 bytes;
// larger totals throw.
void put_old_head(unsigned char* b, uint32_t f, uint32_t n, uint32_t p) {
    if (f > 0xFFFF || n > 0xFFF || p > 0xFFF) throw std::runtime_error("old-style head overflow");
    b[0] = (unsigned char)(f >> 8);
    b[1] = (unsigned char)f;
    b[2] = (unsigned char)(n >> 4);
    b[3] = (unsigned char)((n & 0xF) << 4 | p >> 8);
    b[4] = (unsigned char)p;
}

// New head: 11-bit feature count, 16-bit name bytes and 13-bit point count in the same 5 bytes.
void put_new_head(unsigned char* b, uint32_t f, uint32_t n, uint32_t p) {
    if (f > 0x7FF || n > 0xFFFF || p > 0x1FFF) throw std::runtime_error("new-style head overflow");
    b[0] = (unsigned char)(f >> 3);
    b[1] = (unsigned char)((f & 7) << 5 | n >> 11);
    b[2] = (unsigned char)(n >> 3);
    b[3] = (unsigned char)((n & 7) << 5 | p >> 8);
    b[4] = (unsigned char)p;
}

}  // namespace

qx_code_table TileCodes::table() const {
    qx_code_table t;
    // Items are read four bytes at a time and values three. The table points into this object's
    // vectors, so it is valid only while they live unchanged.
    t.item_count = (int)items.size() / 4;
    t.items = items.data();
    t.value_count = (int)values.size() / 3;
    t.values = values.data();
    return t;
}

TileCodes tile_codes(int value_count) {
    TileCodes c;
    c.items = {4, 0, 0, 0, 8, 0, 0, 12};
    for (int i = 0; i < value_count; ++i) {
        // Each value is its index as two big-endian bytes, then a zero byte.
        c.values.push_back((unsigned char)(i >> 8));
        c.values.push_back((unsigned char)i);
        c.values.push_back(0);
    }
    return c;
}

std::vector<unsigned char> build_tile(const TileSpec& spec, const qx_style_set& style) {
    Writer wr{spec, style};
    // A suffix of 3 or more bytes gives the tile sections; new-style features only exist inside
    // one, hence the throw.
    const bool sections = spec.suffix_len >= 3;
    if (!sections && !spec.new_features.empty()) throw std::runtime_error("new-style features need V >= 3");

    BitWriter main, attrs;
    for (const TileFeature& f : spec.old_features) {
        put_code(main, f.type);
        bool has = wr.name(main, f, false);
        wr.feature_points(main, f);
        // A feature without points writes no attributes, matching the decoder, which drops it.
        if (f.points.empty()) continue;  // dropped by the decoder: no attributes
        if (sections && spec.attributes) wr.attributes(attrs, f, has);
    }
    // The old features' totals are kept for the main heads and the counters reset, so the new
    // section counts only its own.
    uint32_t old_names = wr.names, old_points = wr.points;
    wr.names = wr.points = 0;

    std::vector<unsigned char> news;
    for (const TileFeature& f : spec.new_features) {
        BitWriter w;
        // New-style types are written relative to 40, so type 41 becomes code 1.
        put_code(w, f.type - 40);
        bool has = wr.name(w, f, true);
        wr.feature_points(w, f);
        if (!f.points.empty()) {
            wr.attributes(w, f, has);
            if (obj_of(style, f.type) == 5) wr.building(w, f);
        }
        std::vector<unsigned char> body = w.take();
        // Each new feature is its own byte-aligned body with a varint length before it.
        byte_varint(news, (uint32_t)body.size());
        news.insert(news.end(), body.begin(), body.end());
    }

    // Three identical 5-byte heads start the tile.
    std::vector<unsigned char> tile(15, 0);
    for (int h = 0; h < 3; ++h)
        put_old_head(tile.data() + 5 * h, (uint32_t)spec.old_features.size(), old_names, old_points);
    std::vector<unsigned char> stream = main.take();
    tile.insert(tile.end(), stream.begin(), stream.end());
    if (sections) {
        // v is the offset where the sections begin; each section is a tag byte (0 attributes, 1
        // new features) and a varint length.
        size_t v = tile.size();
        if (spec.attributes) {
            std::vector<unsigned char> a = attrs.take();
            tile.push_back(0);
            byte_varint(tile, (uint32_t)a.size());
            tile.insert(tile.end(), a.begin(), a.end());
        }
        if (!spec.new_features.empty()) {
            std::vector<unsigned char> sec(15, 0);
            for (int h = 0; h < 3; ++h)
                put_new_head(sec.data() + 5 * h, (uint32_t)spec.new_features.size(), wr.names, wr.points);
            sec.insert(sec.end(), news.begin(), news.end());
            tile.push_back(1);
            byte_varint(tile, (uint32_t)sec.size());
            tile.insert(tile.end(), sec.begin(), sec.end());
        }
        // The suffix is padding zeros, v as two big-endian bytes, then the check byte.
        for (int i = 0; i < spec.suffix_len - 3; ++i) tile.push_back(0);
        tile.push_back((unsigned char)(v >> 8));
        tile.push_back((unsigned char)v);
        tile.push_back(0);
    } else {
        for (int i = 0; i < spec.suffix_len; ++i) tile.push_back(0);
    }
    // Filled last, after every other byte is in place.
    if (spec.suffix_len >= 1) fix_check_byte(tile);
    return tile;
}

void fix_check_byte(std::vector<unsigned char>& tile) {
    unsigned char x = 0;
    // XOR of every byte but the last, inverted, so the whole tile XORs to 0xFF.
    for (size_t i = 0; i + 1 < tile.size(); ++i) x ^= tile[i];
    tile.back() = (unsigned char)(0xFF ^ x);
}

// Rewrites the two offset bytes before the check byte and fixes the check again.
void set_section_offset(std::vector<unsigned char>& tile, uint16_t offset) {
    tile[tile.size() - 3] = (unsigned char)(offset >> 8);
    tile[tile.size() - 2] = (unsigned char)offset;
    fix_check_byte(tile);
}

std::string to_gb18030(const std::string& utf8) {
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error("iconv: GB18030 not available");
    std::string in = utf8;
    // Four output bytes per input byte plus 4, then trimmed to what iconv wrote.
    std::string out(in.size() * 4 + 4, '\0');
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    size_t rc = iconv(cd, &ip, &il, &op, &ol);
    // Closed before any throw, so a failed conversion does not leak the descriptor.
    iconv_close(cd);
    if (rc == (size_t)-1) throw std::runtime_error("iconv: cannot convert");
    out.resize(out.size() - ol);
    return out;
}

TileSpec dense_city_tile(unsigned seed) {
    // Types of the delivered style file: 2 places, 3 water, 4 green, 5 residential, 10..14
    // roads, 7 railway, 41 buildings.
    unsigned state = seed * 2654435761u + 1;
    auto rnd = [&](int n) {
        state = state * 1664525u + 1013904223u;
        return (int)((state >> 8) % (unsigned)n);
    };
    const char* const words[] = {"东", "西", "南", "北", "中", "华", "人民", "解放", "建设", "和平", "胜利", "新华"};
    auto chinese = [&](const char* suffix) {
        return to_gb18030(std::string(words[rnd(12)]) + suffix);
    };
    TileSpec spec;
    for (int i = 0; i < 90; ++i) {  // areas
        int x = rnd(220), y = rnd(220), w = 8 + rnd(30), h = 8 + rnd(30);
        // Keeps each rectangle's far corner within 255.
        x = x + w > 255 ? 255 - w : x;
        y = y + h > 255 ? 255 - h : y;
        TileFeature f;
        f.type = i % 3 == 0 ? 3 : i % 3 == 1 ? 4 : 5;
        f.named = i % 4 == 0;
        if (f.named) f.name = chinese("公园");
        f.points = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}, {x, y, 0}};
        spec.old_features.push_back(f);
    }
    const int road_types[] = {10, 11, 12, 14};
    for (int i = 0; i < 64; ++i) {  // street grid: pieces from border to border
        bool across = i % 2 == 0;
        // Pieces alternate across and along, with 32 of each at 4, 12, ... 252.
        int at = 4 + (i / 2) * 8;
        TileFeature f;
        f.type = road_types[i % 4];
        f.named = true;
        f.name = chinese("路");
        f.value1 = i % 5 == 0;
        for (int k = 0; k <= 4; ++k) {
            int along = k * 64;
            // The ends at 0 and 256 carry code 1, so they are written as border points; across
            // pieces end on sides 0 and 2.
            int code = k == 0 || k == 4 ? 1 : 0;
            f.points.push_back(across ? TilePoint{along, at, code} : TilePoint{at, along, code});
        }
        spec.old_features.push_back(f);
    }
    for (int i = 0; i < 250; ++i) {  // places
        TileFeature f;
        f.type = 2;
        f.named = true;
        f.name = chinese(i % 2 ? "大厦" : "小区");
        f.points = {{rnd(256), rnd(256), 0}};
        spec.old_features.push_back(f);
    }
    for (int i = 0; i < 1600; ++i) {  // buildings
        int x = rnd(246), y = rnd(246), w = 3 + rnd(7), h = 3 + rnd(7);
        TileFeature f;
        f.type = 41;
        f.points = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}, {x, y, 0}};
        // Buildings are new-style features with heights from 10 to 99.
        f.height = (uint32_t)(10 + rnd(90));
        spec.new_features.push_back(f);
    }
    return spec;
}

qx_style_set tile_test_style(const std::vector<std::pair<int, int>>& type_obj) {
    qx_style_set s;
    s.type_num = 64;
    s.types.assign(64, qx_style_entry{});
    s.order.assign(64, -1);
    // Every type starts as kind 2 with type_value equal to its index; the pairs then set the
    // chosen kinds.
    for (int t = 0; t < 64; ++t) {
        s.types[(size_t)t].obj_type = 2;
        s.types[(size_t)t].type_value = (uint8_t)t;
    }
    for (auto [t, o] : type_obj) s.types[(size_t)t].obj_type = (uint8_t)o;
    return s;
}

}  // namespace testing_support
