// Loading "border.dat": the position grid of cells and the city border polygons.
#include <vector>

#include "engine/base/qx_bits.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_table_loaders.h"

namespace {

const int kDamaged = QX_STATUS_FILE_READ;

// Every read below is preceded by a check of the bits that remain, so a short file is refused
// before anything is read past its end or sized by its counts.
bool _qx_has_bits(const qx_bit_reader* r, size_t bits) { return qx_bits_remaining(r) >= bits; }

int _qx_read_cells(qx_bit_reader* r, qx_border_grid* grid) {
    if (!_qx_has_bits(r, 16)) return kDamaged;
    size_t count = qx_bits_read(r, 16);
    grid->cells.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!_qx_has_bits(r, 48)) return kDamaged;
        qx_border_cell& cell = grid->cells[i];
        cell.code = qx_bits_read(r, 32);
        if (i > 0 && cell.code <= grid->cells[i - 1].code) return kDamaged;  // must be sorted
        size_t polygons = qx_bits_read(r, 16);
        if (!_qx_has_bits(r, polygons * 16)) return kDamaged;
        cell.polygons.resize(polygons);
        for (uint16_t& index : cell.polygons) index = (uint16_t)qx_bits_read(r, 16);
    }
    return QX_STATUS_OK;
}

// Each polygon starts on a byte boundary: its points end with zero bits up to the next byte.
int _qx_read_polygons(qx_bit_reader* r, qx_border_grid* grid) {
    if (!_qx_has_bits(r, 16)) return kDamaged;
    size_t count = qx_bits_read(r, 16);
    grid->polygons.resize(count);
    for (qx_border_polygon& polygon : grid->polygons) {
        if (!_qx_has_bits(r, 4 * 32 + 16 + 16 + 8)) return kDamaged;
        polygon.box.min_x = (int32_t)qx_bits_read(r, 32);
        polygon.box.min_y = (int32_t)qx_bits_read(r, 32);
        polygon.box.max_x = (int32_t)qx_bits_read(r, 32);
        polygon.box.max_y = (int32_t)qx_bits_read(r, 32);
        polygon.city_id = (int)qx_bits_read(r, 16);
        size_t points = qx_bits_read(r, 16);
        unsigned width = qx_bits_read(r, 8);
        if (width > 31 || !_qx_has_bits(r, points * (1 + 2 * (size_t)width))) return kDamaged;
        polygon.points.resize(points);
        for (qx_ring_point& p : polygon.points) {
            p.ring_start = qx_bits_read(r, 1) != 0;
            p.x = (int32_t)((uint32_t)polygon.box.min_x + qx_bits_read(r, width));
            p.y = (int32_t)((uint32_t)polygon.box.min_y + qx_bits_read(r, width));
        }
        if (!polygon.points.empty()) polygon.points[0].ring_start = true;
        qx_bits_align(r);
    }
    return QX_STATUS_OK;
}

}  // namespace

int _qx_parse_border_grid(const std::vector<unsigned char>& bytes, qx_resource_tables* t) {
    int status;
    qx_bit_reader r;
    qx_bits_init(&r, bytes.data(), bytes.size());
    if (!_qx_has_bits(&r, 16 + 8 + 8 + 8 + 16 + 16)) return kDamaged;
    qx_bits_skip(&r, 32);
    qx_border_grid& grid = t->border;
    grid.shift = (int)qx_bits_read(&r, 8);
    grid.origin_x = (int)qx_bits_read(&r, 16);
    grid.origin_y = (int)qx_bits_read(&r, 16);
    status = _qx_read_cells(&r, &grid);
    if (status != QX_STATUS_OK) return status;
    status = _qx_read_polygons(&r, &grid);
    if (status != QX_STATUS_OK) return status;
    for (const qx_border_cell& cell : grid.cells)
        for (uint16_t index : cell.polygons)
            if (index >= grid.polygons.size()) return kDamaged;
    return QX_STATUS_OK;
}
