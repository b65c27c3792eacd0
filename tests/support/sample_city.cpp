/*
 * Generates the synthetic city used by tests: nine data tiles of 256 units each, laid out as a 3 x
 * 3 block whose north-west corner is one tile west and north of the tile holding the sample
 * centre. sampleCityTile fills one tile from its block position with a fixed pattern of areas,
 * buildings and lines. buildSampleCity then places the nine tiles in a single level-16 group.
 * sampleCityPointAt and sampleCityLonLat convert between longitude and latitude and block units,
 * and both call blockCorner, so they share the same origin.
 */
#include "tests/support/sample_city.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/qx_geometry.h"
#include "tests/support/tile_builder.h"

namespace testing_support {

namespace {

// Types of the delivered style file.
enum { kPlace = 2, kWater = 3, kGreen = 4, kResidential = 5, kExpressway = 10, kMainRoad = 11, kStreet = 12,
       kStation = 13, kSubway = 16, kBuilding = 41 };

// Feature names are stored converted to GB18030.
std::string gb(const std::string& utf8) { return to_gb18030(utf8); }

TileFeature line(int type, const std::string& name, std::vector<TilePoint> pts) {
    TileFeature f;
    f.type = type;
    // An empty name marks the feature as unnamed.
    f.named = !name.empty();
    f.name = gb(name);
    f.points = std::move(pts);
    return f;
}

TileFeature area(int type, const std::string& name, int x0, int y0, int x1, int y1) {
    // An area is a closed rectangle of five points, the last repeating the first.
    return line(type, name, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}});
}

const char* const kAcross[] = {"环市东路", "天河路", "黄埔大道"};
const char* const kAlong[] = {"体育东路", "天河东路", "华穗路"};
const char* const kMainAcross = "天河北路";
const char* const kMainAlong = "林和西路";

constexpr double kGlobalUnits = 16777216.0;  // 2^24 across the world

// The block's north-west corner in global units: one tile west and north of the centre's tile.
std::pair<int64_t, int64_t> blockCorner() {
    int64_t gx = 0, gy = 0;
    qx_lonlat_to_global(kSampleCityLongitude, kSampleCityLatitude, &gx, &gy);
    // Shifting right by 8 turns global units into tile indexes at 256 units a tile; one is taken
    // off each index, and the result is shifted back to give the corner in units.
    return {((gx >> 8) - 1) << 8, ((gy >> 8) - 1) << 8};
}

}  // namespace

SampleCityPoint sampleCityPointAt(double longitude, double latitude) {
    // A spherical Mercator projection onto 2^24 units across the world, with y growing southward
    // from the northern edge.
    const double sine = std::sin(latitude * M_PI / 180.0);
    const double gx = (longitude + 180.0) / 360.0 * kGlobalUnits;
    const double gy = (1.0 - std::log((1.0 + sine) / (1.0 - sine)) / (2.0 * M_PI)) * (kGlobalUnits / 2.0);
    const auto [x0, y0] = blockCorner();
    return {gx - static_cast<double>(x0), gy - static_cast<double>(y0)};
}

std::pair<double, double> sampleCityLonLat(SampleCityPoint point) {
    const auto [x0, y0] = blockCorner();
    const double gx = static_cast<double>(x0) + point.x, gy = static_cast<double>(y0) + point.y;
    // The inverse of the projection above, so converting a point there and back returns it up to
    // rounding.
    const double m = 2.0 * M_PI * (1.0 - gy / (kGlobalUnits / 2.0));
    return {gx / kGlobalUnits * 360.0 - 180.0, std::asin(std::tanh(m / 2.0)) * 180.0 / M_PI};
}

std::string sampleCityStreet(bool along, int at) {
    // Block lines run from 0 to 767, and each tile has its own street at offset 64 and the main
    // road at 192. For example, 320 is tile 1 at offset 64 and gives that tile's street, while 448
    // is offset 192 in tile 1 and gives the main road.
    if (at < 0 || at >= 3 * 256) return "";
    const int tile = at / 256, inTile = at % 256;
    if (inTile == 64) return along ? kAlong[tile] : kAcross[tile];
    if (inTile == 192) return along ? kMainAlong : kMainAcross;
    return "";
}

TileSpec sampleCityTile(int dx, int dy) {
    static const char* const kPlaces[] = {"榕汇城", "云汇广场", "禾悦广场", "海心塔", "花城广场", "图书馆",
                                          "博物馆", "少年宫", "体育中心"};
    TileSpec spec;
    // The hash only varies the pattern between tiles; it is the same on every call for the same
    // (dx, dy).
    unsigned hash = (unsigned)(dx * 7 + dy * 13 + 5);
    // Blocks of 64 units between the streets: water in the south row, a park, homes elsewhere.
    for (int cx = 0; cx < 4; ++cx) {
        for (int cy = 0; cy < 4; ++cy) {
            // Each 64-unit cell holds a 48-unit block inset 8 units from the cell edge, which
            // leaves room for the streets at 64 and 192.
            int x0 = cx * 64 + 8, y0 = cy * 64 + 8, x1 = x0 + 48, y1 = y0 + 48;
            // A kind of 0 makes a park: for tile (0, 0) the hash is 5, and cell (3, 0) gives (5 +
            // 9) % 7 = 0.
            unsigned kind = (hash + (unsigned)(cx * 3 + cy * 5)) % 7;
            // The southmost cell row of the southmost tiles is water spanning the whole cell width
            // down to the tile edge; only the second cell's water is named.
            if (dy == 2 && cy == 3) {
                spec.old_features.push_back(area(kWater, cx == 1 ? "珠江" : "", cx * 64, y0, cx * 64 + 64, 256));
            } else if (kind == 0) {
                spec.old_features.push_back(area(kGreen, "公园", x0, y0, x1, y1));
            } else {
                spec.old_features.push_back(area(kResidential, "", x0, y0, x1, y1));
                for (int b = 0; b < 4; ++b) {
                    int bx = x0 + 4 + (b % 2) * 22, by = y0 + 4 + (b / 2) * 22;
                    TileFeature f = area(kBuilding, "", bx, by, bx + 16, by + 16);
                    f.named = false;
                    // Heights run from 20 to 99: with hash 5, building 1 in cell column 0 gets 20
                    // + 22 = 42.
                    f.height = 20 + (hash + (unsigned)b * 17 + (unsigned)cx * 5) % 80;
                    spec.new_features.push_back(f);
                }
            }
        }
    }
    // Streets run from border to border (code 1 ends) so that pieces link across data tiles.
    spec.old_features.push_back(line(kStreet, kAcross[dy], {{0, 64, 1}, {256, 64, 1}}));
    // The per-tile street names are indexed by dx and dy, so both must be 0 to 2.
    spec.old_features.push_back(line(kStreet, kAlong[dx], {{64, 0, 1}, {64, 256, 1}}));
    spec.old_features.push_back(line(kMainRoad, kMainAcross, {{0, 192, 1}, {128, 192, 0}, {256, 192, 1}}));
    spec.old_features.push_back(line(kMainRoad, kMainAlong, {{192, 0, 1}, {192, 128, 0}, {192, 256, 1}}));
    TileFeature express = line(kExpressway, "广州大道", {{0, 128, 1}, {256, 128, 1}});
    express.extra_names = {"G4"};
    express.value1 = 1;  // one way: arrows from zoom 17
    spec.old_features.push_back(express);
    TileFeature subway = line(kSubway, "1号线", {{100, 0, 1}, {100, 256, 1}});
    spec.old_features.push_back(subway);
    // Only the centre tile's station gets the full station name.
    TileFeature station = line(kStation, dx == 1 && dy == 1 ? "体育西路站" : "站", {{100, 100, 0}});
    spec.old_features.push_back(station);
    // (dx + 3 * dy) % 9 gives each of the nine tiles a different place name.
    spec.old_features.push_back(line(kPlace, kPlaces[(dx + 3 * dy) % 9], {{150, 40, 0}}));
    return spec;
}

BuiltRegion buildSampleCity(const qx_style_set& city) {
    int64_t gx, gy;
    qx_lonlat_to_global(kSampleCityLongitude, kSampleCityLatitude, &gx, &gy);
    // cx and cy index the centre's tile; the group's origin is one tile less, so block cells 0 to
    // 2 cover the centre tile and its eight neighbours.
    const int cx = (int)(gx >> 8), cy = (int)(gy >> 8);  // the centre tile at level 16

    RegionSpec spec;
    spec.codeItems = {{4, 0}, {8, 12}};  // the tile writer's code table
    // An identity table of 256 code values.
    for (int i = 0; i < 256; ++i) spec.codeValues.push_back((uint16_t)i);
    spec.suffixLength = 3;
    RegionGroup level16;
    level16.originX = (uint32_t)(cx - 1);
    level16.originY = (uint32_t)(cy - 1);
    std::vector<std::pair<uint64_t, std::pair<int, int>>> cells;
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy) cells.push_back({qx_morton_code((uint32_t)dx, (uint32_t)dy), {dx, dy}});
    // Tiles are stored in ascending order of their Morton code, not in row order.
    std::sort(cells.begin(), cells.end());
    for (auto& [code, at] : cells) {
        RegionTile t;
        t.code = (uint32_t)code;
        t.bytes = build_tile(sampleCityTile(at.first, at.second), city);
        level16.tiles.push_back(t);
    }
    // The level-16 group is followed by one empty group.
    spec.groups = {level16, RegionGroup{}};
    return buildRegion(spec);
}

}  // namespace testing_support
