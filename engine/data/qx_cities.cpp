// Queries on the provinces, cities and regions, and the loading of their tables.
#include "engine/data/qx_cities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/qx_file.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_table_loaders.h"

// The one table set that every query below reads. _qx_resource_tables_load fills it, and
// _qx_resource_tables_free resets it to empty with loaded false.
qx_resource_tables g_qx_tables;

namespace {

// qx_get_cid_by_name compares caller names against this first and answers QX_COUNTRY_ID for it,
// even before loading.
const char* const kCountryName = "全国";
// The file name that qx_get_rid_by_dir maps to the country's region id.
const char* const kCountryFolder = "quanguo";
// Provinces that the province list leaves out, by Latin name.
const char* const kUnlistedProvinces[] = {"xianggang", "aomen",  "sansha",
                                          "dongsha",   "taiwan", "diaoyu"};

// Linear search for the first province whose name matches exactly. Unused indices (null name, such
// as index 0) are skipped, and a null argument finds nothing.
const qx_province* _qx_province_named(const char* name) {
    if (!name) return nullptr;
    for (const qx_province& p : g_qx_tables.provinces)
        if (p.name && strcmp(p.name, name) == 0) return &p;
    return nullptr;
}

// Lets snprintf receive an empty string instead of null for province names that were never set.
const char* _qx_or_empty(const char* s) { return s ? s : ""; }

}  // namespace

// Any earlier tables are dropped first, so a reload starts from empty. All six files are read
// before any parsing. The city and region lists are parsed first, then the outlines, grid and
// subway colours, and each step runs only while the status is still OK.
int _qx_resource_tables_load(const char* resource_folder) {
    _qx_resource_tables_free();
    std::string folder(resource_folder ? resource_folder : "");
    // Read in load order: the first file that cannot be read gives its status.
    const char* const names[] = {"citylist", "regionlist", "SPI.dat",
                                 "env.dat",  "border.dat", "subwaycolor"};
    std::vector<unsigned char> files[6];
    int status = QX_STATUS_OK;
    // The loop stops at the first read failure, so the later files are not read.
    for (int i = 0; i < 6 && status == QX_STATUS_OK; ++i)
        status = qx_read_file((folder + "/" + names[i]).c_str(), &files[i]);
    if (status == QX_STATUS_OK)
        status = _qx_parse_city_and_region_lists(files[0], files[1], &g_qx_tables);
    if (status == QX_STATUS_OK) status = _qx_parse_region_shapes(files[2], files[3], &g_qx_tables);
    if (status == QX_STATUS_OK) status = _qx_parse_border_grid(files[4], &g_qx_tables);
    if (status == QX_STATUS_OK) status = _qx_parse_subway_colours(files[5], &g_qx_tables);
    // Any failure resets every table, so a partial load is never visible and loaded stays false.
    if (status != QX_STATUS_OK) {
        _qx_resource_tables_free();
        return status;
    }
    // Set only after all four parses succeeded; queries gated on loaded refuse until then.
    g_qx_tables.loaded = true;
    return QX_STATUS_OK;
}

void _qx_resource_tables_free() {
    // Value-initialising replaces every vector and clears loaded. The country's region id is then
    // set to −1 so that it reads as none.
    g_qx_tables = qx_resource_tables{};
    g_qx_tables.country.region_id = -1;
}

// Index 0 and out-of-range ids give null, and so do holes in the id range, which the loader leaves
// with id −1. For ids 1, 2 and 5 the table has six slots, and ids 3 and 4 give null.
const qx_city* qx_city_record(int city_id) {
    if (city_id < 1 || (size_t)city_id >= g_qx_tables.cities.size()) return nullptr;
    const qx_city* c = &g_qx_tables.cities[(size_t)city_id];
    return c->id == -1 ? nullptr : c;
}

// Region ids are dense from 0, so only the range is checked; QX_COUNTRY_ID is negative and gives
// null here.
const qx_region* qx_region_record(int region_id) {
    if (region_id < 0 || (size_t)region_id >= g_qx_tables.regions.size()) return nullptr;
    return &g_qx_tables.regions[(size_t)region_id];
}

int qx_region_count() { return (int)g_qx_tables.regions.size(); }

bool qx_region_names(int region_id, const char** folder, const char** file_name) {
    // The country's pair is given only after loading; otherwise −3 falls through to
    // qx_region_record and fails its range check.
    if (region_id == QX_COUNTRY_ID && g_qx_tables.loaded) {
        *folder = g_qx_tables.country.folder;
        *file_name = g_qx_tables.country.region_file;
        return true;
    }
    const qx_region* r = qx_region_record(region_id);
    if (!r) return false;
    *folder = r->folder;
    *file_name = r->file_name;
    return true;
}

// Bounded by the shape table, not the region table, because the two are filled from different
// files.
const qx_box* qx_region_box(int region_id) {
    if (region_id < 0 || (size_t)region_id >= g_qx_tables.shapes.size()) return nullptr;
    return &g_qx_tables.shapes[(size_t)region_id].box;
}

bool qx_point_in_region(int region_id, qx_ipoint p) {
    if (region_id < 0 || (size_t)region_id >= g_qx_tables.shapes.size()) return false;
    const std::vector<qx_ring_point>& outline = g_qx_tables.shapes[(size_t)region_id].outline;
    return qx_point_in_rings(outline.data(), outline.size(), p);
}

// Linear scan in which the first entry with the city id wins; null means the city has no subway
// colours.
const qx_subway_city* qx_subway_city_of(int city_id) {
    for (const qx_subway_city& c : g_qx_tables.subway)
        if (c.city_id == city_id) return &c;
    return nullptr;
}

// The country's folder name is tested before the regions; otherwise the first region whose file
// name matches gives its id.
int qx_get_rid_by_dir(const char* file_name) {
    if (!file_name || !g_qx_tables.loaded) return -1;
    if (strcmp(file_name, kCountryFolder) == 0) return g_qx_tables.country.region_id;
    for (const qx_region& r : g_qx_tables.regions)
        if (strcmp(r.file_name, file_name) == 0) return r.id;
    return -1;
}

int qx_get_region_city(int region_id) {
    const qx_region* r = qx_region_record(region_id);
    return r ? r->city_id : -1;
}

// Formats name, file name, number and the owning city's name into the thread's text buffer. A
// region without a known city ends with an empty field, e.g. "R,f,7,".
const char* qx_get_region_info(int region_id) {
    char* text = qx_context_text_buffer();
    if (!text || !g_qx_tables.loaded) return nullptr;
    const qx_country& c = g_qx_tables.country;
    if (region_id == QX_COUNTRY_ID) {
        snprintf(text, QX_TEXT_BUFFER_SIZE, "%s,%s,%d,%s", c.region_name, c.region_file, c.number,
                 c.name);
        return text;
    }
    const qx_region* r = qx_region_record(region_id);
    if (!r) return nullptr;
    const qx_city* city = qx_city_record(r->city_id);
    snprintf(text, QX_TEXT_BUFFER_SIZE, "%s,%s,%d,%s", r->name, r->file_name, r->number,
             city ? city->name : "");
    return text;
}

const char* qx_get_city_info(int city_id) {
    char* text = qx_context_text_buffer();
    if (!text || !g_qx_tables.loaded) return nullptr;
    const qx_country& c = g_qx_tables.country;
    // The country reports itself as its own province, with number 0.
    if (city_id == QX_COUNTRY_ID) {
        snprintf(text, QX_TEXT_BUFFER_SIZE, "%s,%s,%f,%f,%i,%s,%s", c.name, c.latin, c.latitude,
                 c.longitude, 0, c.name, c.latin);
        return text;
    }
    const qx_city* city = qx_city_record(city_id);
    if (!city) return nullptr;
    // The loader accepts only province indices 1 to 65535 and sizes the province table to the
    // largest one, so this index is in range.
    const qx_province& p = g_qx_tables.provinces[(size_t)city->province];
    snprintf(text, QX_TEXT_BUFFER_SIZE, "%s,%s,%f,%f,%i,%s,%s", city->name, city->latin,
             city->latitude, city->longitude, city->number, _qx_or_empty(p.name),
             _qx_or_empty(p.latin));
    return text;
}

int qx_get_cid_by_name(const char* name) {
    if (!name) return -1;
    // Needs no loading for the country. Among cities, unused slots are skipped and the first city
    // with the name wins.
    if (strcmp(name, kCountryName) == 0) return QX_COUNTRY_ID;
    for (const qx_city& c : g_qx_tables.cities)
        if (c.id != -1 && strcmp(c.name, name) == 0) return c.id;
    return -1;
}

bool qx_get_regionid_list_by_cityid(int city_id, std::vector<int>* region_ids) {
    // Cleared first, so the output is empty on every false return.
    region_ids->clear();
    if (city_id == QX_COUNTRY_ID && g_qx_tables.loaded) {
        region_ids->push_back(g_qx_tables.country.region_id);
        return true;
    }
    int largest = (int)g_qx_tables.cities.size() - 1;
    // Ids 78 and 139 are refused along with out-of-range ones, logged, and answered false.
    if (city_id < 1 || city_id > largest || city_id == 78 || city_id == 139) {
        QX_LOG(QX_LOG_ERROR, "Invalid city id %d!\n", city_id);
        return false;
    }
    const qx_city& city = g_qx_tables.cities[(size_t)city_id];
    if (city.id == -1) return true;  // an unused id: a city without regions
    // Walks the region chain that the loader built in file order, ending at −1.
    for (int r = city.first_region; r != -1; r = g_qx_tables.regions[(size_t)r].next_region)
        region_ids->push_back(r);
    return true;
}

// Joins province names in table order, skipping unused indices.
std::string qx_get_provinces() {
    std::string list;
    bool first = true;
    for (const qx_province& p : g_qx_tables.provinces) {
        if (!p.name) continue;
        // The exclusion list is consulted only once a name has been added, so the first named
        // province is always listed, even if its Latin name is in kUnlistedProvinces.
        if (!first) {
            bool unlisted =
                std::any_of(std::begin(kUnlistedProvinces), std::end(kUnlistedProvinces),
                            [&](const char* latin) { return strcmp(p.latin, latin) == 0; });
            if (unlisted) continue;
        }
        // Counts the name plus its separating comma. With 1020 bytes already listed and a 3-byte
        // name, 1024 exceeds the 1023 limit and the loop stops, so a name is never cut.
        size_t extra = strlen(p.name) + (first ? 0 : 1);
        if (list.size() + extra > QX_TEXT_BUFFER_SIZE - 1) break;  // whole names only
        if (!first) list += ',';
        list += p.name;
        first = false;
    }
    return list;
}

// Gives −1 for an unknown province; a known province without cities gives 0.
int qx_get_city_count_of_province(const char* province) {
    const qx_province* p = _qx_province_named(province);
    if (!p) return -1;
    int count = 0;
    for (int c = p->first_city; c != -1; c = g_qx_tables.cities[(size_t)c].next_city) ++count;
    return count;
}

bool qx_get_cities_of_province(const char* province, std::vector<std::string>* cities) {
    cities->clear();
    const qx_province* p = _qx_province_named(province);
    if (!p) return false;
    for (int c = p->first_city; c != -1; c = g_qx_tables.cities[(size_t)c].next_city)
        cities->push_back(g_qx_tables.cities[(size_t)c].name);
    return true;
}

// Maps the point to the border grid, finds its cell by Morton code, then tests the cell's polygons
// in order. The first polygon that contains the point gives the city id; −1 means there is no such
// cell or polygon.
int qx_get_cid_by_pos(double longitude, double latitude) {
    const qx_border_grid& grid = g_qx_tables.border;
    int64_t x, y;
    // A larger shift from the file is treated as 31.
    int shift = std::min(grid.shift, 31);
    int64_t gx = -1, gy = -1;
    // If the conversion fails, gx and gy stay −1 and the range check below rejects the point.
    if (qx_lonlat_to_global(longitude, latitude, &x, &y)) {
        gx = (x >> shift) - grid.origin_x;
        gy = (y >> shift) - grid.origin_y;
    }
    // Each grid coordinate must fit in 16 bits to be passed to the Morton code here.
    if (gx < 0 || gy < 0 || gx > 0xFFFF || gy > 0xFFFF) {
        QX_LOG(QX_LOG_ERROR, "qx_get_cid_by_pos invalid coordinate");
        return -1;
    }
    uint32_t code = (uint32_t)qx_morton_code((uint32_t)gx, (uint32_t)gy);
    // The binary search relies on the cells being sorted by code.
    auto cell = std::lower_bound(grid.cells.begin(), grid.cells.end(), code,
                                 [](const qx_border_cell& c, uint32_t v) { return c.code < v; });
    if (cell == grid.cells.end() || cell->code != code) {
        QX_LOG(QX_LOG_INFO, "1get city id: %i", -1);
        return -1;
    }
    const qx_ipoint p{(int32_t)x, (int32_t)y};
    for (uint16_t index : cell->polygons) {
        const qx_border_polygon& polygon = grid.polygons[index];
        const qx_box& b = polygon.box;
        // The box check skips the ring test for polygons whose box cannot hold the point.
        if (p.x < b.min_x || p.x > b.max_x || p.y < b.min_y || p.y > b.max_y) continue;
        if (qx_point_in_rings(polygon.points.data(), polygon.points.size(), p)) {
            QX_LOG(QX_LOG_INFO, "get city id: %i", polygon.city_id);
            return polygon.city_id;
        }
    }
    QX_LOG(QX_LOG_INFO, "2get city id: %i", -1);
    return -1;
}

// Scales global coordinates by 4, then shifts them right by 18 − zoom. For example, x = 1000 at
// zoom 17 gives pixel 2000 and tile 7 (2000 >> 8). The pixel is not reduced to the tile. A zoom
// outside 0–18 or a failed conversion gives false.
bool qx_poi_pixel_of_lonlat(double longitude, double latitude, int zoom, int* tile_x, int* tile_y,
                            int* pixel_x, int* pixel_y) {
    int64_t x, y;
    if (zoom < 0 || zoom > 18 || !qx_lonlat_to_global(longitude, latitude, &x, &y)) return false;
    // 256 pixels per tile at the zoom.
    int64_t px = (x * 4) >> (18 - zoom), py = (y * 4) >> (18 - zoom);
    *pixel_x = (int)px;
    *pixel_y = (int)py;
    *tile_x = (int)(px >> 8);
    *tile_y = (int)(py >> 8);
    return true;
}
