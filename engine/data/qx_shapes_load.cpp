// Loading "env.dat" with "SPI.dat" (region boxes and outlines) and "subwaycolor".
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/qx_status.h"
#include "engine/data/qx_table_loaders.h"
#include "engine/base/qx_table_text.h"

namespace {

// Each damaged-table failure in this file returns this status.
const int kDamaged = QX_STATUS_FILE_READ;
// An env file has a 12-byte header, then 20-byte records: four big-endian 32-bit box values, then
// a 32-bit offset of the region's outline in SPI.
const size_t kEnvHeader = 12;
const size_t kEnvRecord = 20;
const uint32_t kRingStartBit = 0x80000000u;

uint32_t _qx_be32(const unsigned char* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

// An outline: 1-byte point count, then x and y as big-endian 32 bits; the top bit of x marks the
// first point of each further ring. The first point always starts a ring, flag or not.
bool _qx_decode_outline(const std::vector<unsigned char>& spi, uint32_t offset,
                        std::vector<qx_ring_point>* out) {
    // The offset must fall inside SPI, and count times 8 bytes must fit after the count byte. For
    // example, with 100 bytes and offset 90, nine bytes follow the count byte: a count of 1 fits
    // and a count of 2 is refused. The count is at most 255, so count * 8 cannot overflow.
    if (offset >= spi.size()) return false;
    size_t count = spi[offset];
    if (count * 8 > spi.size() - offset - 1) return false;
    const unsigned char* p = spi.data() + offset + 1;
    out->resize(count);
    for (size_t i = 0; i < count; ++i, p += 8) {
        // Only x carries the ring flag; it is masked off before the value is stored, while y is
        // stored as read.
        uint32_t x = _qx_be32(p);
        (*out)[i] = qx_ring_point{(int32_t)(x & ~kRingStartBit), (int32_t)_qx_be32(p + 4),
                                  i == 0 || (x & kRingStartBit) != 0};
    }
    return true;
}

}  // namespace

int _qx_parse_region_shapes(const std::vector<unsigned char>& spi,
                            const std::vector<unsigned char>& env, qx_resource_tables* t) {
    size_t count = t->regions.size();
    // The regions must already be parsed, with one env record each; extra records are ignored. For
    // example, 3 regions need 12 + 3 * 20 = 72 bytes.
    if (env.size() < kEnvHeader || (env.size() - kEnvHeader) / kEnvRecord < count) return kDamaged;
    // Shapes are indexed like regions; a failure part way leaves the earlier shapes filled.
    t->shapes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* r = env.data() + kEnvHeader + i * kEnvRecord;
        qx_region_shape& shape = t->shapes[i];
        shape.box = qx_box{(int32_t)_qx_be32(r), (int32_t)_qx_be32(r + 4), (int32_t)_qx_be32(r + 8),
                           (int32_t)_qx_be32(r + 12)};
        // One undecodable outline fails the whole table.
        if (!_qx_decode_outline(spi, _qx_be32(r + 16), &shape.outline)) return kDamaged;
    }
    return QX_STATUS_OK;
}

int _qx_parse_subway_colours(const std::vector<unsigned char>& bytes, qx_resource_tables* t) {
    // The line and field views point into this copy, which stays alive for the whole loop.
    std::string text(bytes.begin(), bytes.end());
    for (std::string_view line : _qx_text_lines(text)) {
        std::vector<std::string_view> f = _qx_text_fields(line);
        if (f.empty()) continue;
        int city_id, first_icon, second_icon;
        // Fields: 1 city id, 2 line name, 3 colour, 4 and 5 icons. Any malformed row fails the
        // whole file. Name and colour must be strictly shorter than their buffers, so the zeroed
        // buffers keep a terminating zero after the copy.
        if (f.size() < 6 || !_qx_text_int(f[1], &city_id) || !_qx_text_int(f[4], &first_icon) ||
            !_qx_text_int(f[5], &second_icon) || f[2].size() >= QX_SUBWAY_NAME_MAX ||
            f[3].size() >= QX_SUBWAY_COLOUR_MAX)
            return kDamaged;
        // A row with city id -1 is checked like the others, then skipped.
        if (city_id == -1) continue;
        qx_subway_city* city = nullptr;
        // Rows with the same city id gather into one entry.
        for (qx_subway_city& c : t->subway)
            if (c.city_id == city_id) city = &c;
        if (!city) {
            // Cities beyond the limit are dropped without an error.
            if (t->subway.size() >= QX_SUBWAY_CITY_MAX) continue;  // the table holds 80 cities
            t->subway.push_back(qx_subway_city{});
            city = &t->subway.back();
            city->city_id = city_id;
        }
        // Each row overwrites the icons, so a city's last row wins, even when its line is dropped
        // below.
        city->first_icon = first_icon;
        city->second_icon = second_icon;
        if (city->line_count >= QX_SUBWAY_LINE_MAX) continue;  // and 30 lines per city
        // A new city starts from a value-initialised entry, so line_count begins at zero.
        qx_subway_line& l = city->lines[city->line_count++];
        memcpy(l.name, f[2].data(), f[2].size());
        memcpy(l.colour, f[3].data(), f[3].size());
    }
    return QX_STATUS_OK;
}
