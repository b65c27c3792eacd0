// Drawing decoded tiles: pixel probes, label records, buildings, arrows and the zoom filter.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_frame.h"
#include "engine/draw/qx_style.h"
#include "tests/support/render_fixture.h"
#include "tests/support/source_paths.h"

using testing_support::cairo_pixel;
using testing_support::TileFeature;
using testing_support::TileSpec;

namespace {

constexpr int kX = 100, kY = 200;  // the render tile at zoom 16 and its data tile

enum { kPoi = 2, kWater = 3, kRailway = 7, kExpressway = 10, kBuilding = 41 };

TileFeature feature(int type, std::vector<testing_support::TilePoint> pts, const std::string& name = "") {
    TileFeature f;
    f.type = type;
    f.points = std::move(pts);
    if (!name.empty()) {
        f.named = true;
        f.name = name;
    }
    return f;
}

class RenderTest : public testing_support::RenderFixture {
protected:
    void SetUp() override { set_up(testing_support::sourceResources() + "/kovramapres"); }

    _qx_label* render(const std::vector<const qx_decoded_tile*>& tiles, int zoom = 16, int x = kX, int y = kY) {
        return qx_render_decoded(x, y, zoom, tiles.data(), (int)tiles.size(), &count_);
    }
    int count_ = 0;
};

TEST_F(RenderTest, BackgroundDependsOnTheStyleSet) {
    render({}, 9);
    EXPECT_EQ(cairo_pixel(0xF7F4F6), pixel(0, 0));
    EXPECT_EQ(cairo_pixel(0xF7F4F6), pixel(511, 511));
    render({}, 8);
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(256, 256));
    EXPECT_EQ(0, count_);
}

TEST_F(RenderTest, AreasAreFilledInside) {
    TileSpec spec;
    spec.old_features = {feature(kWater, {{20, 20, 0}, {120, 20, 0}, {120, 120, 0}, {20, 120, 0}})};
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(140, 140));
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(45, 235));
    EXPECT_EQ(cairo_pixel(0xF7F4F6), pixel(300, 300));
    EXPECT_EQ(cairo_pixel(0xF7F4F6), pixel(36, 140));
}

// Expressway at zoom 16: width 3 units (6 px), casing 1 unit each side (10 px in all).
TEST_F(RenderTest, RoadsHaveCasingAndInnerLine) {
    TileSpec spec;
    spec.old_features = {feature(kExpressway, {{0, 128, 1}, {256, 128, 1}})};
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(cairo_pixel(0xFFC35A), pixel(100, 256));
    EXPECT_EQ(cairo_pixel(0xFFC35A), pixel(100, 253));
    EXPECT_EQ(cairo_pixel(0xE0A030), pixel(100, 260));
    EXPECT_EQ(cairo_pixel(0xF7F4F6), pixel(100, 264));
}

// Railway: a casing in the stroke colour and an inner line dashed 8 on, 8 off from the start.
TEST_F(RenderTest, LinesAreDashedOverTheirCasing) {
    TileSpec spec;
    spec.old_features = {feature(kRailway, {{0, 50, 1}, {256, 50, 1}})};
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(cairo_pixel(0xFFFFFF), pixel(4, 100));
    EXPECT_EQ(cairo_pixel(0x9E9E9E), pixel(12, 100));
    EXPECT_EQ(cairo_pixel(0xFFFFFF), pixel(20, 100));
    EXPECT_EQ(cairo_pixel(0x9E9E9E), pixel(20, 103));
}

// A style value that slipped through (dash 0, width 0) must not leave the context in an
// error state: later types still draw.
TEST_F(RenderTest, ZeroDashAndWidthDoNotBlankTheContext) {
    qx_style_entry& rail = qx_style_city()->types[kRailway];
    rail.dash_len = 0;
    for (float& w : rail.widths) w = 0;
    TileSpec spec;
    spec.old_features = {feature(kRailway, {{0, 50, 1}, {256, 50, 1}}),
                         feature(kWater, {{20, 120, 0}, {120, 120, 0}, {120, 220, 0}, {20, 220, 0}})};
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(qx_render_context_get()->cr));
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(140, 340));
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(140, 340));
}

TEST_F(RenderTest, PointLabelsIncludeTheLeftEdgeAndExcludeTheRightEdge) {
    TileSpec left, right;
    left.old_features = {feature(kPoi, {{0, 40, 0}}, "L"), feature(kPoi, {{60, 70, 0}})};  // unnamed
    right.old_features = {feature(kPoi, {{0, 90, 0}}, "R")};  // x = 0 of the next tile
    _qx_label* labels = render({decoded(left, 16, kX, kY), decoded(right, 16, kX + 1, kY)});
    ASSERT_EQ(1, count_);
    EXPECT_STREQ("L", labels[0].text);
    ASSERT_EQ(1, labels[0].point_count);
    EXPECT_EQ(0, labels[0].points[0].x);
    EXPECT_EQ(80, labels[0].points[0].y);
    const qx_style_entry& e = qx_style_city()->types[kPoi];
    EXPECT_EQ((int)e.label_priorities[16 - e.label_min], labels[0].priority);
    EXPECT_EQ((int)e.icon, labels[0].icon);
    EXPECT_EQ(kPoi, labels[0].type);
}

// A station's own icon (by colour index, from its city's table) does not carry over to the next
// station of the same style entry, and each zoom has its own font size.
TEST_F(RenderTest, PensFollowEachFeatureAndZoom) {
    enum { kStation = 13 };
    TileSpec spec;
    const int colors[] = {0, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        TileFeature f = feature(kStation, {{10 + 20 * i, 40, 0}}, "s" + std::to_string(i));
        f.color_index = colors[i];
        spec.old_features.push_back(f);
    }
    const qx_decoded_tile* t = decoded(spec, 16, kX, kY);
    int first_icon = 0, second_icon = 0;
    ASSERT_TRUE(_qx_subway_station_icons(0, &first_icon, &second_icon));
    const qx_style_entry* own = nullptr;
    ASSERT_EQ(0, qx_style_entry_check(qx_style_city(), kStation, 16, &own));
    _qx_label* labels = render({t});
    ASSERT_EQ(5, count_);
    for (int i = 0; i < 5; ++i) {
        const qx_style_entry* e = qx_style_choose(own, colors[i], 16);
        int icon = colors[i] == 0 ? first_icon : colors[i] == 2 ? second_icon : e->icon;
        EXPECT_EQ(icon, labels[i].icon) << i;
        EXPECT_EQ(e->font_sizes[16 - e->label_min], labels[i].font_size) << i;
    }
    TileSpec poi;
    poi.old_features = {feature(kPoi, {{40, 40, 0}}, "p")};
    const qx_style_entry& e = qx_style_city()->types[kPoi];
    for (int zoom : {16, 17, 16}) {
        int shift = zoom - 16;
        labels = render({decoded(poi, zoom, kX, kY)}, zoom, kX << shift, kY << shift);
        ASSERT_EQ(1, count_) << zoom;
        EXPECT_EQ(e.font_sizes[(size_t)(zoom - e.label_min)], labels[0].font_size) << zoom;
    }
}

TEST_F(RenderTest, AreaLabelsAnchorAtTheBoxCentre) {
    TileSpec spec;
    spec.old_features = {feature(kWater, {{20, 20, 0}, {121, 20, 0}, {121, 120, 0}, {20, 120, 0}}, "湖")};
    _qx_label* labels = render({decoded(spec, 16, kX, kY)});
    ASSERT_EQ(1, count_);
    EXPECT_EQ(140, labels[0].points[0].x);  // (20 + 121) / 2 = 70 units
    EXPECT_EQ(140, labels[0].points[0].y);
}

TEST_F(RenderTest, RoadNumbersAndRoadNames) {
    TileSpec spec;
    TileFeature road = feature(kExpressway, {{0, 100, 1}, {256, 100, 1}}, "G1");
    road.extra_names = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "G1x"};
    road.color_index = 4;
    spec.old_features = {road};
    _qx_label* labels = render({decoded(spec, 16, kX, kY)});
    ASSERT_EQ(2, count_);  // "G1x" is no road number and no label
    const qx_style_entry& e = qx_style_city()->types[kExpressway];
    size_t row = 16 - e.label_min;
    EXPECT_STREQ("G1", labels[0].text);
    EXPECT_EQ(1, labels[0].point_count);
    EXPECT_EQ(512, labels[0].points[0].x);
    EXPECT_EQ(e.font_sizes[row] - 2, labels[0].font_size);
    EXPECT_EQ(e.label_priorities[row] + 1, labels[0].priority);
    EXPECT_EQ(e.font_colors[row] & 0xFFFFFF, labels[0].font_color);  // colour index 4 keeps it
    // A road name of capitals only is a road number too: one anchor.
    EXPECT_EQ(1, labels[1].point_count);
}

// A name of n bytes needs a squared length above n × f² × 4 on a scaled tile.
TEST_F(RenderTest, LineLabelsNeedRoomForTheirText) {
    const qx_style_entry& e = qx_style_city()->types[kExpressway];
    int f = e.font_sizes[16 - e.label_min];  // 12
    std::string name = testing_support::to_gb18030("长安");  // 4 bytes: needs > 4 × 144 × 4 = 2304
    int need_px = 0;
    while (need_px * need_px <= 4 * f * f * 4) ++need_px;
    TileSpec shorter, longer;
    shorter.old_features = {feature(kExpressway, {{10, 100, 0}, {10 + (need_px - 1) / 2, 100, 0}}, name)};
    longer.old_features = {feature(kExpressway, {{10, 100, 0}, {10 + (need_px + 1) / 2, 100, 0}}, name)};
    render({decoded(shorter, 16, kX, kY)});
    EXPECT_EQ(0, count_);
    _qx_label* labels = render({decoded(longer, 16, kX, kY)});
    ASSERT_EQ(1, count_);
    EXPECT_EQ(0, labels[0].style);
    EXPECT_EQ(2, labels[0].point_count);
}

TEST_F(RenderTest, LabelListGrowsOnceFor65Labels) {
    TileSpec spec;
    for (int i = 0; i < 65; ++i) spec.old_features.push_back(feature(kPoi, {{i * 3, 10, 0}}, "p" + std::to_string(i)));
    _qx_label* labels = render({decoded(spec, 16, kX, kY)});
    ASSERT_EQ(65, count_);
    EXPECT_STREQ("p64", labels[64].text);
    EXPECT_EQ(128u, static_cast<qx_drawing*>(qx_render_context_get()->drawing)->labels.capacity());
}

// Names of 1 to 20 bytes come out whole, across the string pool's blocks (120 of them take
// more than one block).
TEST_F(RenderTest, LabelTextsOfEveryLengthAreCopiedWhole) {
    TileSpec spec;
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) {
        std::string name;
        for (int k = 0; k < 1 + i % 20; ++k) name += char('A' + (i + k) % 26);
        names.push_back(name);
        spec.old_features.push_back(feature(kPoi, {{i * 2, 10 + i, 0}}, name));
    }
    _qx_label* labels = render({decoded(spec, 16, kX, kY)});
    ASSERT_EQ(120, count_);
    for (int i = 0; i < 120; ++i) EXPECT_STREQ(names[(size_t)i].c_str(), labels[i].text) << i;
    EXPECT_LE(2u, static_cast<qx_drawing*>(qx_render_context_get()->drawing)->pool.size());
}

TEST_F(RenderTest, BuildingsCrossingTheTileEdgeAreFlagged) {
    TileSpec inside, outside;
    TileFeature b = feature(kBuilding, {{10, 10, 3}, {60, 10, 3}, {60, 60, 3}, {10, 60, 3}});
    b.height = 30;
    b.corner_marks = {1};
    inside.new_features = {b};
    TileFeature c = feature(kBuilding, {{0, 10, 1}, {40, 10, 0}, {40, 50, 0}, {0, 50, 1}});
    outside.new_features = {c};  // in the tile to the east, touching our edge
    TileFeature far = feature(kBuilding, {{10, 10, 0}, {40, 10, 0}, {40, 50, 0}});
    TileSpec away;
    away.new_features = {far};
    render({decoded(inside, 16, kX, kY), decoded(outside, 16, kX + 1, kY), decoded(away, 16, kX + 2, kY)});
    int n = 0;
    _qx_building* bs = qx_get_tile_buildings(&n);
    ASSERT_EQ(2, n);
    EXPECT_EQ(0, bs[0].crosses_tile);
    EXPECT_EQ(30, bs[0].height);
    ASSERT_EQ(4, bs[0].point_count);
    EXPECT_EQ(20, bs[0].points[0].x);
    EXPECT_EQ(4, bs[0].points[1].z);
    EXPECT_EQ(1, bs[1].crosses_tile);
    EXPECT_EQ(512, bs[1].points[0].x);
    EXPECT_EQ(592, bs[1].points[1].x);
    _qx_point* first = bs[0].points;
    int again = 0;
    EXPECT_EQ(first, qx_get_tile_buildings(&again)[0].points);
}

// Outlines of every length up to a few groups of four points come out point for point.
TEST_F(RenderTest, BuildingOutlinesOfEveryLengthAreCopiedPointForPoint) {
    TileSpec spec;
    const std::vector<int> lengths = {3, 4, 5, 6, 7, 8, 9, 13};
    for (size_t b = 0; b < lengths.size(); ++b) {
        std::vector<testing_support::TilePoint> points;
        for (int i = 0; i < lengths[b]; ++i) points.push_back({10 + 7 * i, 20 + int(b) * 25 + 3 * i, i % 2 * 2});
        spec.new_features.push_back(feature(kBuilding, points));
    }
    render({decoded(spec, 16, kX, kY)});
    int n = 0;
    _qx_building* bs = qx_get_tile_buildings(&n);
    ASSERT_EQ(int(lengths.size()), n);
    for (size_t b = 0; b < lengths.size(); ++b) {
        ASSERT_EQ(lengths[b], bs[b].point_count) << b;
        for (int i = 0; i < lengths[b]; ++i) {
            EXPECT_EQ(2 * (10 + 7 * i), bs[b].points[i].x) << b << "/" << i;
            EXPECT_EQ(2 * (20 + int(b) * 25 + 3 * i), bs[b].points[i].y) << b << "/" << i;
            EXPECT_EQ(i % 2 * 2, bs[b].points[i].z) << b << "/" << i;
        }
    }
}

// Outlines come out as (unit - tile corner) x pixels per unit at every tile size, also left of the
// tile where the pixels are negative: tile (2kX + 1, 2kY) at zoom 17 is the right half of its
// level-16 data tile, whose units are doubled.
TEST_F(RenderTest, BuildingOutlinesScaleWithTheTileSize) {
    struct Case {
        int tile, mul;
    };
    const Case cases[] = {{256, 1}, {512, 2}, {768, 3}, {1024, 4}};
    std::vector<std::vector<unsigned char>> buffers;
    for (const Case& k : cases) {
        qx_render_context_destroy();
        qx_destroy();
        ASSERT_EQ(0, qx_init(resources_.str().c_str(), data_.str().c_str(), k.tile));
        buffers.emplace_back((size_t)k.tile * k.tile * 4);
        ASSERT_EQ(0, qx_render_context_init(buffers.back().data(), 8, true));
        TileSpec spec;
        // Six points (one group of four and two more) inside, four across the left edge.
        spec.new_features = {
            feature(kBuilding, {{140, 20, 0}, {145, 23, 2}, {150, 26, 0}, {155, 29, 2}, {160, 32, 0}, {165, 35, 2}}),
            feature(kBuilding, {{120, 5, 0}, {136, 5, 0}, {136, 12, 0}, {120, 12, 0}})};
        render({decoded(spec, 17, kX, kY)}, 17, 2 * kX + 1, 2 * kY);
        int n = 0;
        _qx_building* bs = qx_get_tile_buildings(&n);
        ASSERT_EQ(2, n) << k.tile;
        ASSERT_EQ(6, bs[0].point_count);
        EXPECT_EQ(0, bs[0].crosses_tile);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(k.mul * (24 + 10 * i), bs[0].points[i].x) << k.tile << "/" << i;
            EXPECT_EQ(k.mul * (40 + 6 * i), bs[0].points[i].y) << k.tile << "/" << i;
            EXPECT_EQ(i % 2 * 2, bs[0].points[i].z) << k.tile << "/" << i;
        }
        EXPECT_EQ(1, bs[1].crosses_tile);
        ASSERT_EQ(4, bs[1].point_count);
        const int xs[] = {-16, 16, 16, -16}, ys[] = {10, 10, 24, 24};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(k.mul * xs[i], bs[1].points[i].x) << k.tile << "/" << i;
            EXPECT_EQ(k.mul * ys[i], bs[1].points[i].y) << k.tile << "/" << i;
        }
    }
}

// A first render whose buildings outgrow the thread's point pool and record list part way:
// both are sized once for the rest (the records exactly), and a second render on the kept
// storage gives the same outlines.
TEST_F(RenderTest, BuildingsBeyondTheFirstStorageAreSizedOnce) {
    TileSpec spec;
    spec.old_features = {feature(kPoi, {{5, 5, 0}}, "a"), feature(kPoi, {{9, 9, 0}}, "b")};
    for (int i = 0; i < 100; ++i) {
        int x = i % 10 * 25, y = i / 10 * 25, h = 9 + i % 3;
        spec.new_features.push_back(feature(kBuilding, {{x, y, 0}, {x + 9, y, 0}, {x + 9, y + h, 0}, {x, y + h, 0}, {x, y, 0}}));
    }
    const qx_decoded_tile* t = decoded(spec, 16, kX, kY);
    for (int round = 0; round < 2; ++round) {
        render({t});
        ASSERT_EQ(2, count_);
        int n = 0;
        _qx_building* bs = qx_get_tile_buildings(&n);
        ASSERT_EQ(100, n);
        EXPECT_EQ(100u, static_cast<qx_drawing*>(qx_render_context_get()->drawing)->buildings.capacity());
        for (int i = 0; i < 100; ++i) {
            int x = i % 10 * 25, y = i / 10 * 25, h = 9 + i % 3;
            ASSERT_EQ(5, bs[i].point_count) << i;
            EXPECT_EQ(2 * x, bs[i].points[0].x) << i;
            EXPECT_EQ(2 * (x + 9), bs[i].points[2].x) << i;
            EXPECT_EQ(2 * (y + h), bs[i].points[2].y) << i;
            EXPECT_EQ(2 * y, bs[i].points[4].y) << i;
        }
    }
}

// A feature with zoom offset 1 is drawn from zoom 17 on.
TEST_F(RenderTest, ZoomOffsetHoldsFeaturesBackUntilTheirZoom) {
    TileSpec spec;
    TileFeature poi = feature(kPoi, {{40, 40, 0}}, "late");
    poi.zoom_offset = 1;
    spec.old_features = {poi};
    render({decoded(spec, 16, kX, kY)}, 16);
    EXPECT_EQ(0, count_);
    render({decoded(spec, 17, kX, kY)}, 17, 2 * kX, 2 * kY);
    EXPECT_EQ(1, count_);
}

// Arrows at zoom 17 on roads with the 1-bit value: grey at the middle of a long run, none on a
// run shorter than 11 × scale pixels.
TEST_F(RenderTest, OneWayArrowsOnLongRunsOnly) {
    TileSpec spec;
    TileFeature road = feature(kExpressway, {{20, 64, 0}, {108, 64, 0}});
    road.value1 = 1;
    TileFeature stub = feature(kExpressway, {{20, 100, 0}, {22, 100, 0}});
    stub.value1 = 1;
    spec.old_features = {road, stub};
    render({decoded(spec, 17, kX, kY)}, 17, 2 * kX, 2 * kY);
    // Zoom 17 units are doubled, then scaled by 2: the road runs at y = 256 from x = 80 to 432.
    const uint32_t grey = 0xFFB3B3B3u;  // 0.7 × 65535 + 0.5 = 45875, high byte 0xB3
    EXPECT_EQ(grey, pixel(254, 256));
    EXPECT_NE(pixel(254, 256), pixel(84, 400));
}

// Subway lines take their colour from the table of the region's city: decoded tiles here belong
// to region 0, Beijing, whose "1号线" is C23A30.
TEST_F(RenderTest, SubwayLinesUseTheirCitysLineColour) {
    TileSpec spec;
    spec.old_features = {feature(16, {{0, 40, 1}, {256, 40, 1}}, testing_support::to_gb18030("1号线")),
                         feature(16, {{0, 140, 1}, {256, 140, 1}}, testing_support::to_gb18030("9号线"))};
    render({decoded(spec, 16, kX, kY)});
    EXPECT_EQ(cairo_pixel(0xC23A30), pixel(200, 80));
    const qx_style_entry& e = qx_style_city()->types[16];
    EXPECT_EQ(cairo_pixel(e.colors[16 - e.zoom_min]), pixel(200, 280));  // not in the table
}

// Clipping to a box (borders inside): kept points carry z 0, crossings the segment number + 1.
TEST(ClipPolylineTest, KeepsInsidePointsAndMarksCrossings) {
    struct Case {
        const char* what;
        std::vector<_qx_point> in, out;
    };
    const Case cases[] = {
        {"inside", {{10, 10, 1}, {50, 60, 2}, {90, 90, 3}}, {{10, 10, 0}, {50, 60, 0}, {90, 90, 0}}},
        {"on the borders", {{0, 0, 1}, {100, 0, 0}, {100, 100, 0}}, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}},
        {"leaving", {{50, 50, 0}, {150, 50, 0}}, {{50, 50, 0}, {100, 50, 1}}},
        {"entering", {{-50, 50, 0}, {50, 50, 0}}, {{0, 50, 1}, {50, 50, 0}}},
        {"through", {{-50, 50, 0}, {150, 50, 0}}, {{0, 50, 1}, {100, 50, 1}}},
        {"second segment leaves", {{10, 20, 0}, {90, 20, 0}, {90, 180, 0}}, {{10, 20, 0}, {90, 20, 0}, {90, 100, 2}}},
        {"outside", {{200, 200, 0}, {300, 300, 0}}, {}},
        {"one point", {{5, 5, 0}}, {}},
    };
    std::vector<_qx_point> out = {{7, 7, 7}};  // emptied first
    for (const Case& k : cases) {
        _qx_clip_polyline(k.in.data(), (int)k.in.size(), 0, 0, 100, 100, &out);
        ASSERT_EQ(k.out.size(), out.size()) << k.what;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(k.out[i].x, out[i].x) << k.what << " " << i;
            EXPECT_EQ(k.out[i].y, out[i].y) << k.what << " " << i;
            EXPECT_EQ(k.out[i].z, out[i].z) << k.what << " " << i;
        }
    }
}

// Pieces A→B, B→C, C→A of one road form a ring; cutting it leaves one chain with one head.
TEST_F(RenderTest, RingsOfPiecesAreCut) {
    TileSpec spec;
    spec.old_features = {feature(kExpressway, {{10, 10, 0}, {50, 10, 0}}),
                         feature(kExpressway, {{50, 10, 0}, {50, 50, 0}}),
                         feature(kExpressway, {{50, 50, 0}, {10, 10, 0}})};
    const qx_decoded_tile* t = decoded(spec, 16, kX, kY);
    qx_drawing d;
    d.style = qx_style_city();
    _qx_build_chains(&d, &t, 1, 16, 16, false);
    int heads = 0, linked = 0;
    for (const qx_feature_ref& r : d.refs) {
        heads += r.prev < 0;
        linked += r.next >= 0;
    }
    EXPECT_EQ(1, heads);
    EXPECT_EQ(2, linked);
    EXPECT_EQ(d.chains[kExpressway].head, d.chains[kExpressway].tail);
}

}  // namespace
