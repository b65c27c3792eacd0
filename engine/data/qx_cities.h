// The country's provinces, cities, regions, outlines, position grid and subway colours, and the
// queries on them. Loaded once by qx_init from the resource folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/qx_geometry.h"

enum { QX_COUNTRY_ID = -3 };  // the whole country, as a city id and as a region id

struct qx_province {
    const char* name;  // nullptr for an unused index
    const char* latin;
    int first_city;  // city id, −1 for none
};

struct qx_city {
    int id;  // −1 for an unused id
    const char* name;
    const char* latin;
    double longitude, latitude;
    int first_region;  // region id, −1 for none
    int region_count;
    int next_city;  // next city of the same province, −1 at the end
    int province;
    int number;  // passed through to callers
};

struct qx_region {
    int id;
    const char* name;
    const char* file_name;
    const char* folder;  // province folder of the region's data file
    int number;
    int next_region;  // next region of the same city, −1 at the end
    int city_id;      // negative: no city
};

struct qx_country {
    const char* name;
    const char* latin;
    const char* folder;  // the fourth text of its citylist line
    double longitude, latitude;
    int region_id;
    const char* region_name;
    const char* region_file;
    int number;
};

struct qx_region_shape {
    qx_box box;                          // from "env.dat"
    std::vector<qx_ring_point> outline;  // from "SPI.dat"
};

struct qx_border_polygon {
    qx_box box;
    int city_id;
    std::vector<qx_ring_point> points;
};

struct qx_border_cell {
    uint32_t code;  // Morton code of the cell in the grid
    std::vector<uint16_t> polygons;
};

struct qx_border_grid {
    int shift;
    int origin_x, origin_y;
    std::vector<qx_border_cell> cells;  // sorted by code
    std::vector<qx_border_polygon> polygons;
};

enum {
    QX_SUBWAY_CITY_MAX = 80,
    QX_SUBWAY_LINE_MAX = 30,
    QX_SUBWAY_NAME_MAX = 32,
    QX_SUBWAY_COLOUR_MAX = 16
};

struct qx_subway_line {
    char name[QX_SUBWAY_NAME_MAX];
    char colour[QX_SUBWAY_COLOUR_MAX];  // hexadecimal text as in the file
};

struct qx_subway_city {
    int city_id;
    int line_count;
    qx_subway_line lines[QX_SUBWAY_LINE_MAX];
    int first_icon, second_icon;  // from the city's last line
};

struct qx_resource_tables {
    std::vector<char> store;  // every name, zero-terminated, in load order
    qx_country country;
    std::vector<qx_province> provinces;   // indexed by province index (0 unused)
    std::vector<qx_city> cities;          // indexed by city id (0 unused)
    std::vector<qx_region> regions;       // indexed by region id
    std::vector<qx_region_shape> shapes;  // indexed by region id
    qx_border_grid border;
    std::vector<qx_subway_city> subway;
    bool loaded;
};
extern qx_resource_tables g_qx_tables;

// Loads "citylist", "regionlist", "SPI.dat" with "env.dat", "border.dat" and "subwaycolor" from
// the folder: 0, or the first failing file's code (5 missing, 10 empty, 1 no memory, 6 short or
// damaged). On failure nothing stays loaded.
int _qx_resource_tables_load(const char* resource_folder);
void _qx_resource_tables_free();

// Queries. −1 or false/nullptr for unknown keys and before loading.
int qx_get_rid_by_dir(const char* file_name);
int qx_get_region_city(int region_id);
// Text records in the thread's text buffer, valid until the next such call on the thread.
const char* qx_get_region_info(int region_id);
const char* qx_get_city_info(int city_id);
int qx_get_cid_by_name(const char* name);
// False ("none") for unknown ids and for 78 and 139, with the log "Invalid city id %d!\n".
bool qx_get_regionid_list_by_cityid(int city_id, std::vector<int>* region_ids);
// The province names joined by commas (at most 1023 bytes), without the outlying ones.
std::string qx_get_provinces();
int qx_get_city_count_of_province(const char* province);
bool qx_get_cities_of_province(const char* province, std::vector<std::string>* cities);
int qx_get_cid_by_pos(double longitude, double latitude);

// Direct access for the other engine modules.
const qx_city* qx_city_record(int city_id);
const qx_region* qx_region_record(int region_id);
int qx_region_count();
// Province folder and file name of a region's data file; −3 gives the whole country's pair.
bool qx_region_names(int region_id, const char** folder, const char** file_name);
const qx_box* qx_region_box(int region_id);
bool qx_point_in_region(int region_id, qx_ipoint p);
const qx_subway_city* qx_subway_city_of(int city_id);

// Nearest named place. The tile decoding lives in the drawing half of the engine, which defines
// these two; qx_poi_pixel_of_lonlat gives the tile and pixel point they start from.
bool qx_poi_pixel_of_lonlat(double longitude, double latitude, int zoom, int* tile_x, int* tile_y,
                            int* pixel_x, int* pixel_y);
const char* qx_get_poi_name_at(double longitude, double latitude, int zoom);
const char* qx_find_nearest_poi(int tile_x, int tile_y, int zoom, int pixel_x, int pixel_y);
