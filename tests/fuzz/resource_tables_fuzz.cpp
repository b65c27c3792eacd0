// Fuzzes the parsers of the engine's resource tables. The first byte picks the table; tables
// read in pairs take the next two bytes as the length of their first file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/qx_table_loaders.h"

namespace {

// Fixed, well-formed city and region lists: case 1 parses these first so the shape parser runs
// against known cities and regions.
const char kCities[] =
    "200\n2\n全国 quanguo 全国 quanguo 116.4 39.9 0 0 0 0\n"
    "北京 beijing 北京 beijing 116.4 39.9 0 1 110 1\n"
    "广州 guangzhou 广东 guangdong 113.2 23.1 0 2 200 2\n";
const char kRegions[] =
    "9999 0 quanguo 全国 quanguo 7\n0 1 beijing 北京 beijing 11\n1 2 guangzhou 广州 guangdong 21\n"
    "2 -1 nanhai 南海 hainan 0\n";

std::vector<unsigned char> _bytes(const char* text) {
    std::string s(text);
    return std::vector<unsigned char>(s.begin(), s.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<unsigned char> rest(data + 1, data + size);
    std::vector<unsigned char> first, second;
    // With fewer than two bytes after the selector, both files stay empty; the single-file tables
    // in cases 2 and 3 still get the whole rest.
    if (rest.size() >= 2) {
        // The first two bytes give a big-endian length of the first file, clamped to what remains:
        // rest 00 05 followed by three bytes gives n = 5, cut to 3, so first takes all three and
        // second is empty.
        size_t n = (size_t)rest[0] << 8 | rest[1];
        if (n > rest.size() - 2) n = rest.size() - 2;
        first.assign(rest.begin() + 2, rest.begin() + 2 + (long)n);
        second.assign(rest.begin() + 2 + (long)n, rest.end());
    }
    qx_resource_tables t{};
    switch (data[0] % 4) {
        case 0:
            _qx_parse_city_and_region_lists(first, second, &t);
            break;
        case 1:
            // Shapes are parsed only when the fixed lists return 0, so they always meet a filled
            // table.
            if (_qx_parse_city_and_region_lists(_bytes(kCities), _bytes(kRegions), &t) == 0)
                _qx_parse_region_shapes(first, second, &t);
            break;
        case 2:
            _qx_parse_border_grid(rest, &t);
            break;
        default:
            _qx_parse_subway_colours(rest, &t);
            break;
    }
    return 0;
}
