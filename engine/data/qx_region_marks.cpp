// Tile marks of regions built here. A download counts its region after every answer; reading the
// last byte of each tile back meant reading the whole data file (its tiles sit pages apart), as
// large as the download itself, each time.
#include "engine/data/qx_region_marks.h"

#include <algorithm>
#include <mutex>

#include "engine/data/qx_region_layout.h"

namespace {

// Downloads fetch one region after another: two cover the one being filled and the one before.
constexpr size_t kKeptRegions = 2;

struct Marks {
    int region_id;
    dev_t dev;
    ino_t ino;
    std::vector<uint32_t> last;     // absolute offset of each tile's last byte, index order
    std::vector<int> entry;         // its index entry (bitmap bit)
    std::vector<unsigned char> missing;
};

std::mutex g_mutex;
std::vector<Marks> g_kept;  // the oldest first

std::vector<Marks>::iterator find(int region_id) {
    return std::find_if(g_kept.begin(), g_kept.end(),
                        [region_id](const Marks& m) { return m.region_id == region_id; });
}

}  // namespace

void _qx_region_marks_built(const qx_open_region* layout, const std::vector<unsigned char>& bitmap,
                            dev_t dev, ino_t ino) {
    Marks m{layout->region_id, dev, ino, {}, {}, {}};
    for (int k = _qx_region_next_tile(layout, -1); k >= 0; k = _qx_region_next_tile(layout, k)) {
        const uint64_t at = layout->tiles_start + _qx_region_tile_end(layout, k) - 1;
        // Marks are looked up by offset: tiles out of order are counted from the file instead.
        if (at > UINT32_MAX || (!m.last.empty() && at <= m.last.back())) {
            _qx_region_marks_forget(layout->region_id);
            return;
        }
        m.last.push_back(uint32_t(at));
        m.entry.push_back(k);
        // The build set each last byte to the tile's bit, which reads as missing where the bitmap
        // has the bit.
        m.missing.push_back(size_t(k) / 8 < bitmap.size() ? 1 : 0);
    }
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = find(m.region_id);
    if (it != g_kept.end()) g_kept.erase(it);
    if (g_kept.size() >= kKeptRegions) g_kept.erase(g_kept.begin());
    g_kept.push_back(std::move(m));
}

void _qx_region_marks_written(const qx_open_region* region, uint64_t offset,
                              const unsigned char* bytes, size_t n) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = find(region->region_id);
    if (it == g_kept.end()) return;
    if (it->dev != region->dev || it->ino != region->ino || !region->has_bitmap) {
        g_kept.erase(it);
        return;
    }
    const uint64_t end = offset + n;
    auto i = size_t(std::lower_bound(it->last.begin(), it->last.end(), offset) - it->last.begin());
    for (; i < it->last.size() && it->last[i] < end; ++i)
        it->missing[i] = _qx_region_tile_missing(region, it->entry[i], bytes[it->last[i] - offset]);
}

void _qx_region_marks_forget_all() {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_kept.clear();
}

void _qx_region_marks_forget(int region_id) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = find(region_id);
    if (it != g_kept.end()) g_kept.erase(it);
}

bool _qx_region_marks_get(const qx_open_region* region, std::vector<unsigned char>* missing) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = find(region->region_id);
    if (it == g_kept.end() || it->dev != region->dev || it->ino != region->ino) return false;
    *missing = it->missing;
    return true;
}
