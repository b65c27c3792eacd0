// Decoding data tiles: fields of every feature kind, the level filter, and damaged tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/qx_tile.h"
#include "tests/support/tile_builder.h"

using testing_support::TileFeature;
using testing_support::TileSpec;

namespace {

// Types: 0 point, 1 area, 2 line, 3 road, 5 building at 41, 42 area (new-style).
qx_style_set style() { return testing_support::tile_test_style({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {41, 5}, {42, 1}}); }

struct Decoded {
    int rc;
    qx_decoded_tile tile;
};

Decoded decode(const std::vector<unsigned char>& bytes, const TileSpec& spec, int zoom, int bx = 10, int by = 20) {
    static const qx_style_set s = style();
    static const testing_support::TileCodes codes = testing_support::tile_codes();
    qx_tile_params p;
    p.block_x = bx;
    p.block_y = by;
    p.zoom = zoom;
    p.block_shift = spec.block_shift;
    p.data_level = spec.data_level;
    p.suffix_len = spec.suffix_len;
    p.style = &s;
    p.codes = codes.table();
    Decoded d;
    d.rc = qx_tile_decode(bytes.data(), bytes.size(), &p, &d.tile);
    return d;
}

std::string name_of(const qx_decoded_tile& t, const qx_feature& f) {
    return f.name_len < 0 ? "<none>" : std::string(t.names.data() + f.name_pos, (size_t)f.name_len);
}

TileSpec every_kind() {
    TileSpec spec;
    TileFeature poi;
    poi.type = 0;
    poi.named = true;
    poi.name = testing_support::to_gb18030("天安门");
    poi.points = {{30, 40, 0}};
    poi.color_index = 1;
    TileFeature area;
    area.type = 1;
    area.points = {{0, 0, 3}, {100, 0, 0}, {100, 100, 0}, {0, 0, 3}};
    TileFeature road;
    road.type = 3;
    road.named = true;
    road.name = testing_support::to_gb18030("长安街");
    road.extra_names = {"G1", testing_support::to_gb18030("大道")};
    road.points = {{0, 50, 1}, {128, 60, 2}, {256, 70, 1}};
    road.value4 = 9;
    road.value1 = 1;
    road.zoom_offset = 2;
    TileFeature repeat;  // repeats the road's name
    repeat.type = 3;
    repeat.named = true;
    repeat.repeat_name = true;
    repeat.points = {{256, 70, 1}, {200, 200, 0}};
    spec.old_features = {poi, area, road, repeat};
    TileFeature building;
    building.type = 41;
    building.points = {{10, 10, 3}, {60, 10, 3}, {60, 60, 3}, {10, 60, 3}, {20, 20, 0}, {30, 20, 0}, {30, 30, 0}};
    building.corner_marks = {1, 3};
    building.piece_starts = {4};
    building.height = 120;
    building.color_index = 14;
    spec.new_features = {building};
    return spec;
}

TEST(TileDecodeTest, EveryFeatureKindRoundTrips) {
    TileSpec spec = every_kind();
    auto bytes = testing_support::build_tile(spec, style());
    Decoded d = decode(bytes, spec, 16);
    ASSERT_EQ(0, d.rc);
    const qx_decoded_tile& t = d.tile;
    ASSERT_EQ(5, t.feature_count);
    const qx_feature& poi = t.features[0];
    EXPECT_EQ(testing_support::to_gb18030("天安门"), name_of(t, poi));
    EXPECT_TRUE(poi.has_name);
    EXPECT_EQ(1, poi.point_count);
    EXPECT_EQ(10 * 256 + 30, t.points[(size_t)poi.point_start].x);
    EXPECT_EQ(20 * 256 + 40, t.points[(size_t)poi.point_start].y);
    EXPECT_EQ(1, poi.color_index);
    EXPECT_FALSE(poi.mergeable);

    const qx_feature& area = t.features[1];
    EXPECT_FALSE(area.has_name);
    EXPECT_EQ(255, area.color_index);
    EXPECT_EQ(4, area.point_count);
    EXPECT_EQ(2560, area.box[0]);
    EXPECT_EQ(5120, area.box[1]);
    EXPECT_EQ(2660, area.box[2]);
    EXPECT_EQ(5220, area.box[3]);

    const qx_feature& road = t.features[2];
    EXPECT_TRUE(road.mergeable);
    EXPECT_EQ(2, road.extra_count);
    EXPECT_EQ("G1", std::string(t.names.data() + road.extra_pos[0], (size_t)road.extra_len[0]));
    EXPECT_EQ(9, road.value4);
    EXPECT_EQ(1, road.value1);
    EXPECT_EQ(2, road.zoom_offset);
    const _qx_point* rp = &t.points[(size_t)road.point_start];
    EXPECT_EQ(2560 + 256, rp[2].x);  // code 1, side 2: (S, p)
    EXPECT_EQ(5120 + 70, rp[2].y);
    EXPECT_EQ(1, rp[2].z);

    const qx_feature& repeat = t.features[3];
    EXPECT_TRUE(repeat.has_name);
    EXPECT_EQ(name_of(t, road), name_of(t, repeat));

    const qx_feature& b = t.features[4];
    EXPECT_EQ(41, b.type);
    EXPECT_EQ(120u, b.height);
    EXPECT_EQ(1, b.piece_marks);
    EXPECT_EQ(14, b.color_index);
    const _qx_point* bp = &t.points[(size_t)b.point_start];
    EXPECT_EQ(3, bp[0].z);
    EXPECT_EQ(4, bp[1].z);  // marked corner
    EXPECT_EQ(4, bp[3].z);
    EXPECT_EQ(100, bp[4].z);  // first point of the second piece
    EXPECT_EQ(17, t.point_total);
}

TEST(TileDecodeTest, BorderPointAndCornerCodes) {
    TileSpec spec;
    TileFeature line;
    line.type = 2;
    line.points = {{0, 100, 1}, {256, 0, 3}, {256, 256, 3}, {0, 256, 3}, {256, 100, 1}};
    spec.old_features = {line};
    Decoded d = decode(testing_support::build_tile(spec, style()), spec, 16, 0, 0);
    ASSERT_EQ(0, d.rc);
    const _qx_point* p = d.tile.points.data();
    EXPECT_EQ((std::vector<int>{0, 100, 256, 0, 256, 256, 0, 256, 256, 100}),
              (std::vector<int>{p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, p[4].x, p[4].y}));
}

// At zoom 14 on level-16 data (d = 2) only codes 1 and 3 and the end points are kept, and the
// coordinates are in units of zoom 14.
TEST(TileDecodeTest, LevelFilterKeepsOnlyStrongPointsAtCoarserZooms) {
    TileSpec spec;
    TileFeature line;
    line.type = 2;
    line.points = {{4, 8, 0}, {40, 40, 2}, {80, 80, 3}, {0, 120, 1}, {160, 160, 0}, {200, 200, 0}};
    spec.old_features = {line};
    auto bytes = testing_support::build_tile(spec, style());
    Decoded z16 = decode(bytes, spec, 16, 0, 0);
    Decoded z14 = decode(bytes, spec, 14, 0, 0);
    Decoded z15 = decode(bytes, spec, 15, 0, 0);
    ASSERT_EQ(0, z16.rc);
    ASSERT_EQ(0, z14.rc);
    ASSERT_EQ(0, z15.rc);
    EXPECT_EQ(6, z16.tile.features[0].point_count);
    EXPECT_EQ(4, z14.tile.features[0].point_count);  // first, code 3, code 1, last
    EXPECT_EQ(5, z15.tile.features[0].point_count);  // d = 1 also keeps code 2
    const _qx_point* p = z14.tile.points.data();
    EXPECT_EQ(1, p[0].x);
    EXPECT_EQ(2, p[0].y);
    EXPECT_EQ(20, p[1].x);
    EXPECT_EQ(30, p[2].y);
    EXPECT_EQ(50, p[3].x);
}

TEST(TileDecodeTest, UnknownNewTypeIsSkippedByItsLength) {
    TileSpec spec;
    TileFeature unknown;
    unknown.type = 63 + 40;  // beyond the 64 types
    unknown.points = {{1, 1, 0}, {2, 2, 0}};
    TileFeature known;
    known.type = 42;
    known.named = true;
    known.name = "x";
    known.points = {{5, 6, 0}, {7, 8, 0}, {5, 8, 0}};
    spec.new_features = {unknown, known};
    const auto bytes = testing_support::build_tile(spec, style());
    Decoded d = decode(bytes, spec, 16);
    ASSERT_EQ(0, d.rc);
    ASSERT_EQ(1, d.tile.feature_count);
    EXPECT_EQ(42, d.tile.features[0].type);
    EXPECT_EQ("x", name_of(d.tile, d.tile.features[0]));

    // A value table that sends the known feature's short code far beyond the types: skipped too.
    testing_support::TileCodes high = testing_support::tile_codes();
    high.values[3 * 2] = 0x90;  // code 2 (type 42): 0x9002
    const qx_style_set s = style();
    qx_tile_params p;
    p.zoom = 16;
    p.suffix_len = spec.suffix_len;
    p.style = &s;
    p.codes = high.table();
    qx_decoded_tile t;
    EXPECT_EQ(0, qx_tile_decode(bytes.data(), bytes.size(), &p, &t));
    EXPECT_EQ(0, t.feature_count);
}

TEST(TileDecodeTest, EmptyNamesAndEmptyTiles) {
    TileSpec spec;
    TileFeature first;
    first.type = 0;
    first.named = true;  // length 0 on the first feature: named, empty
    first.points = {{1, 1, 0}};
    TileFeature later;
    later.type = 0;
    later.named = true;  // length 0 repeating an empty name: not named
    later.points = {{2, 2, 0}};
    spec.old_features = {first, later};
    Decoded d = decode(testing_support::build_tile(spec, style()), spec, 16);
    ASSERT_EQ(0, d.rc);
    EXPECT_TRUE(d.tile.features[0].has_name);
    EXPECT_EQ(0, d.tile.features[0].name_len);
    EXPECT_FALSE(d.tile.features[1].has_name);

    TileSpec none;
    Decoded e = decode(testing_support::build_tile(none, style()), none, 16);
    EXPECT_EQ(0, e.rc);
    EXPECT_EQ(0, e.tile.feature_count);
}

TEST(TileDecodeTest, TilesWithoutSectionsOrCheckByte) {
    for (int v : {0, 1}) {
        TileSpec spec = every_kind();
        spec.suffix_len = v;
        spec.new_features.clear();
        Decoded d = decode(testing_support::build_tile(spec, style()), spec, 16);
        ASSERT_EQ(0, d.rc) << v;
        EXPECT_EQ(4, d.tile.feature_count);
        EXPECT_EQ(255, d.tile.features[0].color_index);  // no attribute stream
    }
}

TEST(TileDecodeTest, DamagedTilesGiveTheDataError) {
    TileSpec spec = every_kind();
    const auto good = testing_support::build_tile(spec, style());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    auto wrong_check = good;
    wrong_check.back() ^= 1;  // all bytes XOR to 0xFE
    cases.push_back({"wrong check byte", wrong_check});
    auto beyond = good;
    testing_support::set_section_offset(beyond, (uint16_t)good.size());
    cases.push_back({"section offset outside", beyond});
    auto before = good;
    testing_support::set_section_offset(before, 3);
    cases.push_back({"section offset inside the heads", before});
    cases.push_back({"shorter than the heads", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF}});
    auto many = good;
    many[10] = 0xFF;  // 65,000 features in a tile of a hundred bytes (the head of zoom 16)
    testing_support::fix_check_byte(many);
    cases.push_back({"counts above half the length", many});
    TileSpec bad_type;
    TileFeature f;
    f.type = 100;  // a valid code, but beyond the 64 types
    f.points = {{1, 1, 0}, {2, 2, 0}};
    bad_type.old_features = {f};
    auto unknown = testing_support::build_tile(bad_type, style());
    cases.push_back({"old-style type beyond the type count", unknown});
    TileSpec one_new;
    TileFeature line;
    line.type = 52;  // a 12-bit code
    line.points = {{1, 1, 0}, {2, 2, 0}};
    one_new.new_features = {line};
    auto cut_code = testing_support::build_tile(one_new, style());
    size_t at = (size_t)(cut_code[cut_code.size() - 3] << 8 | cut_code[cut_code.size() - 2]);
    while (cut_code[at] != 1) at += 2 + cut_code[at + 1];  // sections: tag, length (short), bytes
    cut_code[at + 2 + 15] = 1;  // the feature's length: one byte, inside its type code
    testing_support::fix_check_byte(cut_code);
    cases.push_back({"new-style feature ending inside its type code", cut_code});
    for (Case& c : cases) {
        Decoded d = decode(c.bytes, spec, 16);
        EXPECT_EQ(15, d.rc) << c.name;
        EXPECT_EQ(0, d.tile.feature_count) << c.name;
    }
}

// Every truncation and every single-byte change of a valid tile is decoded or refused, never
// read out of bounds (the fuzz target covers the rest under sanitizers).
TEST(TileDecodeTest, TruncatedAndMutatedTilesAreHandled) {
    TileSpec spec = every_kind();
    const auto good = testing_support::build_tile(spec, style());
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<unsigned char> cut(good.begin(), good.begin() + (long)n);
        if (!cut.empty()) testing_support::fix_check_byte(cut);
        Decoded d = decode(cut, spec, 16);
        EXPECT_TRUE(d.rc == 0 || d.rc == 15) << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        for (unsigned char x : {0x01, 0x80, 0xFF}) {
            auto m = good;
            m[i] ^= x;
            testing_support::fix_check_byte(m);
            Decoded d = decode(m, spec, 14);
            EXPECT_TRUE(d.rc == 0 || d.rc == 15);
            for (int k = 0; k < d.tile.feature_count; ++k) {
                const qx_feature& f = d.tile.features[(size_t)k];
                EXPECT_LE((size_t)f.point_start + f.point_count, d.tile.point_fill);
                if (f.name_len > 0) {
                    EXPECT_LE((size_t)f.name_pos + (size_t)f.name_len, d.tile.name_fill);
                }
            }
        }
    }
}

// A feature's points are read in bulk where its stream holds their longest form, and one by one
// near the end of a stream; both must give the points written and their box, at every bit phase,
// every block shift (coordinates up to 1 << 14 and beyond), and into a tile that already holds an
// earlier decode.
TEST(TileDecodeTest, PointsAtEveryBitPhaseAndBlockShift) {
    qx_decoded_tile reused;
    for (int shift : {0, 1, 3, 6, 7, 8}) {
        const int32_t side = 1 << (shift + 8);
        std::vector<testing_support::TilePoint> points;
        for (int i = 0; i < 40; ++i) {
            const int code = i % 4 == 1 ? 1 : 0;
            const int32_t a = (int32_t)((i * 7919 + 13) % (side - 2)) + 1;
            const int32_t b = (int32_t)((i * 104729 + 5) % (side - 2)) + 1;
            if (code == 1)
                points.push_back(i % 8 == 1 ? testing_support::TilePoint{0, a, 1} : testing_support::TilePoint{a, side, 1});
            else
                points.push_back({a, b, 0});
        }
        TileSpec spec;
        spec.block_shift = shift;
        TileFeature line;  // old style: the stream goes on after it
        line.type = 2;
        line.named = true;
        line.name = "abc";
        line.points = points;
        TileFeature full = line;  // every point at full length: the line above is read in bulk
        full.named = false;
        for (auto& pt : full.points) pt = {pt.x % side, pt.y % side, 0};
        TileFeature area;  // new style: its stream ends a few bits after its points
        area.type = 42;
        area.points = points;
        spec.old_features = {line, full};
        spec.new_features = {area};
        const auto bytes = testing_support::build_tile(spec, style());
        Decoded d = decode(bytes, spec, 16, 0, 0);
        ASSERT_EQ(0, d.rc) << shift;
        ASSERT_EQ(3, d.tile.feature_count) << shift;
        for (int k = 0; k < 3; ++k) {
            const qx_feature& f = d.tile.features[(size_t)k];
            const std::vector<testing_support::TilePoint>& want = k == 1 ? full.points : points;
            ASSERT_EQ(want.size(), f.point_count) << shift;
            int32_t box[4] = {want[0].x, want[0].y, want[0].x, want[0].y};
            for (const auto& pt : want) {
                box[0] = std::min(box[0], pt.x);
                box[1] = std::min(box[1], pt.y);
                box[2] = std::max(box[2], pt.x);
                box[3] = std::max(box[3], pt.y);
            }
            EXPECT_EQ((std::vector<int32_t>(box, box + 4)), (std::vector<int32_t>(f.box, f.box + 4))) << shift << " " << k;
            for (size_t i = 0; i < want.size(); ++i) {
                const _qx_point& got = d.tile.points[(size_t)f.point_start + i];
                EXPECT_EQ(want[i].x, got.x) << shift << " " << k << " " << i;
                EXPECT_EQ(want[i].y, got.y) << shift << " " << k << " " << i;
                EXPECT_EQ(want[i].code, got.z) << shift << " " << k << " " << i;
            }
        }
        static const qx_style_set s = style();
        static const testing_support::TileCodes codes = testing_support::tile_codes();
        qx_tile_params p;
        p.zoom = 16;
        p.block_shift = shift;
        p.suffix_len = spec.suffix_len;
        p.style = &s;
        p.codes = codes.table();
        ASSERT_EQ(0, qx_tile_decode(bytes.data(), bytes.size(), &p, &reused));
        ASSERT_EQ(d.tile.point_fill, reused.point_fill);
        for (size_t i = 0; i < d.tile.point_fill; ++i) {
            EXPECT_EQ(d.tile.points[i].x, reused.points[i].x);
            EXPECT_EQ(d.tile.points[i].y, reused.points[i].y);
        }
    }
}

}  // namespace

// Code tables of other shapes that give the same codes for the same bits: split into more items,
// with items never reached, with an item of no bits, longer than one load. Each decodes every
// truncation of a tile exactly as the builder's own table does; a table item wider than 16 bits
// refuses the tile.
TEST(TileDecodeTest, CodeTablesOfEveryShapeReadTheSameCodes) {
    TileSpec spec = every_kind();
    TileFeature wide;  // a 12-bit type code
    wide.type = 42;
    wide.points = {{1, 2, 0}, {3, 4, 0}, {1, 4, 0}};
    wide.color_index = 200;  // a 12-bit colour code
    spec.new_features.push_back(wide);
    const auto good = testing_support::build_tile(spec, style());
    const testing_support::TileCodes base = testing_support::tile_codes();
    auto unreached = [](int n) {  // items after {4, 0} and {8, 12} whose threshold no value reaches
        std::vector<unsigned char> items = {4, 0, 0, 0, 8, 0, 0, 12};
        for (int i = 0; i < n; ++i) items.insert(items.end(), {16, 0xFF, 0xFF, 0xFF});
        return items;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> items;
        bool refused;
    };
    const Case cases[] = {
        {"three items of 4 bits", {4, 0, 0, 0, 4, 0, 0, 12, 4, 0, 0, 192}, false},
        {"an item never reached", unreached(1), false},
        {"more items than one load holds", unreached(7), false},
        {"an item of no bits first", {0, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 12}, false},
        {"an item wider than 16 bits", {17, 0, 0, 0}, true},
    };
    const qx_style_set s = style();
    auto run = [&](const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& items) {
        qx_tile_params p;
        p.block_x = 10;
        p.block_y = 20;
        p.zoom = 16;
        p.suffix_len = spec.suffix_len;
        p.style = &s;
        p.codes = base.table();
        p.codes.item_count = (int)items.size() / 4;
        p.codes.items = items.data();
        Decoded d;
        d.rc = qx_tile_decode(bytes.data(), bytes.size(), &p, &d.tile);
        return d;
    };
    for (const Case& c : cases) {
        for (size_t n = good.size(); n > 0; --n) {
            std::vector<unsigned char> cut(good.begin(), good.begin() + (long)n);
            testing_support::fix_check_byte(cut);
            Decoded want = run(cut, base.items);
            Decoded got = run(cut, c.items);
            if (c.refused) {
                if (want.tile.feature_count > 0) {
                    EXPECT_EQ(15, got.rc) << c.name << " " << n;
                }
                continue;
            }
            ASSERT_EQ(want.rc, got.rc) << c.name << " " << n;
            ASSERT_EQ(want.tile.feature_count, got.tile.feature_count) << c.name << " " << n;
            for (int k = 0; k < got.tile.feature_count; ++k) {
                const qx_feature& a = want.tile.features[(size_t)k];
                const qx_feature& b = got.tile.features[(size_t)k];
                EXPECT_EQ(a.type, b.type) << c.name << " " << n << " " << k;
                EXPECT_EQ(a.color_index, b.color_index) << c.name << " " << n << " " << k;
                EXPECT_EQ(a.point_count, b.point_count) << c.name << " " << n << " " << k;
            }
        }
        Decoded whole = run(good, c.items);
        if (!c.refused) {
            ASSERT_EQ(6, whole.tile.feature_count) << c.name;
            EXPECT_EQ(42, whole.tile.features[5].type) << c.name;
            EXPECT_EQ(200, whole.tile.features[5].color_index) << c.name;
        }
    }
}

// The end of a building (attributes, marked corners, pieces, its number) in every shape, the
// number from one to five bytes: decoded whole, and refused when the feature's length stops one
// byte short of its end (the last feature, so that nothing after it fails instead).
TEST(TileDecodeTest, BuildingEndsOfEveryShapeAndLength) {
    struct Case {
        const char* name;
        int color_index;
        std::vector<int> corner_marks, piece_starts;
    };
    const Case shapes[] = {
        {"plain", -1, {}, {}},
        {"coloured", 7, {}, {}},
        {"marked", -1, {1}, {}},
        {"in pieces", -1, {}, {2}},
    };
    for (const Case& c : shapes) {
        for (uint32_t height : {0u, 127u, 128u, 300u, 70000u, 1u << 28, 0xFFFFFFFFu}) {
            TileSpec spec;
            TileFeature b;
            b.type = 41;
            b.points = {{10, 10, 3}, {60, 10, 3}, {60, 60, 3}, {10, 60, 3}};
            b.color_index = c.color_index;
            b.corner_marks = c.corner_marks;
            b.piece_starts = c.piece_starts;
            b.zoom_offset = 2;
            b.height = height;
            TileFeature before = b;  // the next feature starts where its length says
            before.color_index = -1;
            before.corner_marks.clear();
            before.piece_starts.clear();
            before.zoom_offset = 1;
            before.height = 55;
            spec.new_features = {before, b};
            auto bytes = testing_support::build_tile(spec, style());
            Decoded d = decode(bytes, spec, 16);
            ASSERT_EQ(0, d.rc) << c.name << " " << height;
            ASSERT_EQ(2, d.tile.feature_count) << c.name << " " << height;
            const qx_feature& f = d.tile.features[1];
            EXPECT_EQ(height, f.height) << c.name;
            EXPECT_EQ(2, f.zoom_offset) << c.name << " " << height;
            EXPECT_EQ(c.color_index < 0 ? 255 : c.color_index, f.color_index) << c.name << " " << height;
            EXPECT_EQ(c.piece_starts.size(), f.piece_marks) << c.name << " " << height;
            EXPECT_EQ(c.corner_marks.empty() ? 3 : 4, d.tile.points[(size_t)f.point_start + 1].z) << c.name;
            EXPECT_EQ(55u, d.tile.features[0].height) << c.name << " " << height;
            EXPECT_EQ(1, d.tile.features[0].zoom_offset) << c.name << " " << height;

            size_t at = (size_t)(bytes[bytes.size() - 3] << 8 | bytes[bytes.size() - 2]);
            while (bytes[at] != 1) at += 2 + bytes[at + 1];  // sections: tag, length (short), bytes
            const size_t second = at + 2 + 15 + 1 + bytes[at + 2 + 15];
            bytes[second] -= 1;  // the last building's length
            testing_support::fix_check_byte(bytes);
            EXPECT_EQ(15, decode(bytes, spec, 16).rc) << c.name << " " << height;
        }
    }
}
