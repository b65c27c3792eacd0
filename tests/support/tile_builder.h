// Test-only writer of data tiles (count heads, old- and new-style features, sections, check byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/qx_style.h"
#include "engine/data/qx_tile.h"

namespace testing_support {

// A point in units of its block (0 .. S, S = 2^(block shift + 8)). Code 1 puts it on the block
// border (x = 0, y = S, x = S or y = 0); code 3 may use S on a corner.
struct TilePoint {
    int32_t x, y;
    int code;
};

struct TileFeature {
    int type = 0;               // style type (new-style features: 40 and above)
    bool named = false;
    std::string name;           // GB18030 bytes, at most 255
    bool repeat_name = false;   // writes length 0: the previous name (or an empty first name)
    std::vector<TilePoint> points;
    int color_index = -1;       // -1: none
    std::vector<std::string> extra_names;  // 0..2, written only for named features
    int zoom_offset = 0;
    int value4 = -1;            // -1: absent (reads as 0)
    int value1 = 0;
    std::vector<int> corner_marks;  // buildings: indexes of code-1/3 points marked as corners
    std::vector<int> piece_starts;  // buildings: ascending indexes of first points of further pieces
    uint32_t height = 0;
};

struct TileSpec {
    int suffix_len = 3;   // V
    int block_shift = 0;
    int data_level = 16;
    bool attributes = true;  // an attribute section for the old-style features (needs V >= 3)
    std::vector<TileFeature> old_features;
    std::vector<TileFeature> new_features;  // need V >= 3
};

// The code table the builder writes with: items {4 bits, threshold 0} and {8 bits, threshold
// 12}, so codes 0..11 take 4 bits and 12..1035 take 12; values are the identity.
struct TileCodes {
    std::vector<unsigned char> items;
    std::vector<unsigned char> values;
    qx_code_table table() const;
};
TileCodes tile_codes(int value_count = 256);

// A valid tile. Object types come from `style` exactly as the decoder will see them.
std::vector<unsigned char> build_tile(const TileSpec& spec, const qx_style_set& style);

// Sets the last byte so that all bytes XOR to 0xFF.
void fix_check_byte(std::vector<unsigned char>& tile);
// Rewrites the section offset (V >= 3) and fixes the check byte.
void set_section_offset(std::vector<unsigned char>& tile, uint16_t offset);

std::string to_gb18030(const std::string& utf8);

// A dense city data tile for the delivered city styles (zoom 16, level 16): a street grid with
// names, water and green areas, places with Chinese names and 1,600 buildings; at least
// 2,000 features in all.
TileSpec dense_city_tile(unsigned seed = 1);

// A style set for decoder tests: types 0..63 with the object types given, others lines (2).
qx_style_set tile_test_style(const std::vector<std::pair<int, int>>& type_obj);

}  // namespace testing_support
