// Feeds mutated data tiles to the tile decoder; the first three bytes choose zoom, block shift and V.
#include <cstddef>
#include <cstdint>

#include "engine/data/qx_tile.h"
#include "tests/fuzz/tile_fuzz_style.h"

namespace {

const qx_style_set& style() {
    static const qx_style_set s = tileFuzzStyle();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const unsigned char items[] = {4, 0, 0, 0, 8, 0, 0, 12};
    static unsigned char values[3 * 300];
    for (int i = 0; i < 300; ++i) {
        values[3 * i] = (unsigned char)(i >> 8);
        values[3 * i + 1] = (unsigned char)i;
    }
    qx_tile_params p;
    p.zoom = 9 + data[0] % 11;
    p.data_level = p.zoom >= 14 ? 16 : p.zoom >= 12 ? 13 : 11;
    p.block_shift = data[1] % 10;  // 9 is refused
    p.suffix_len = data[2] % 5;
    p.block_x = 1000;
    p.block_y = 2000;
    p.style = &style();
    p.codes.item_count = 2;
    p.codes.items = items;
    p.codes.value_count = 300;
    p.codes.values = values;
    qx_decoded_tile tile;
    qx_tile_decode(data + 3, size - 3, &p, &tile);
    return 0;
}
