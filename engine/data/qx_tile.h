// Decoded data tiles: the features of one data tile, decoded from its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/qx_point_array.h"
#include "engine/draw/qx_style.h"

// x, y in units of the zoom (256 per tile) or tile pixels; z: point code 0..3, 4 a marked
// building corner, +100 on the first point of each further piece of a building.
typedef qx_xyz _qx_point;

struct qx_feature {
    int32_t point_start = 0;  // index into the tile's points
    uint16_t point_count = 0;
    int32_t name_pos = 0;     // run in the tile's name buffer, GB18030, not zero-terminated
    int16_t name_len = -1;    // -1: none
    bool has_name = false;
    int32_t box[4] = {0, 0, 0, 0};  // minimum x, minimum y, maximum x, maximum y
    uint16_t type = 0;
    bool mergeable = false;
    uint8_t color_index = 255;  // 255: none
    uint8_t extra_count = 0;
    int16_t extra_len[2] = {0, 0};
    int32_t extra_pos[2] = {0, 0};
    uint8_t zoom_offset = 0;  // data level 16 only
    uint8_t value4 = 0;       // object type 3 at level 16
    uint8_t value1 = 0;
    uint16_t piece_marks = 0;  // buildings
    uint32_t height = 0;
};

// The region's feature-type code table: items {bit count, 24-bit threshold} and 3-byte values.
struct qx_code_table {
    int item_count = 0;
    const unsigned char* items = nullptr;  // 4 bytes per item
    int value_count = 0;
    const unsigned char* values = nullptr;  // 3 bytes per value
};

// Everything the decoder needs besides the bytes.
struct qx_tile_params {
    int block_x = 0, block_y = 0;  // first data tile of the block, absolute at the data level
    int zoom = 0;                   // zoom for data
    int region_id = 0;
    int block_shift = 0;
    int data_level = 16;
    int suffix_len = 0;             // V: 0 no check byte, 1+ check byte, 3+ sections
    const qx_style_set* style = nullptr;
    qx_code_table codes;
};

struct qx_decoded_tile {
    int block_x = 0, block_y = 0, zoom = 0, region_id = 0, block_shift = 0;
    size_t byte_length = 0;
    std::vector<qx_feature> features;
    std::vector<char> names;  // capacity min(tile length, name bytes) + 1
    size_t name_fill = 0;
    std::vector<_qx_point> points;  // capacity point count + 1
    size_t point_fill = 0;
    int feature_count = 0;
    int name_total = 0;
    int point_total = 0;
};

// The count head (features, name bytes, points) chosen for data level − zoom = d.
int qx_tile_head_index(int level_minus_zoom, int zoom, int suffix_len);

// Decodes one data tile's bytes. 0 (possibly with no features: nothing to add), or
// QX_STATUS_TILE_DAMAGED for a wrong check byte, bad counts, offsets outside the tile,
// unknown codes or any read past the end. Never reads outside [bytes, bytes + length).
int qx_tile_decode(const unsigned char* bytes, size_t length, const qx_tile_params* params,
                   qx_decoded_tile* out);

// Type-code decoding over the code table (also used for colour indexes): the 16-bit value, or
// -1 for a read past the end or an index outside the value table.
struct qx_bit_reader;
int qx_tile_read_code(qx_bit_reader* reader, const qx_code_table* codes);
