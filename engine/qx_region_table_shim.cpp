// TEMPORARY stand-in for the region table until the resource tables land; removed then.
#include "engine/qx_region_table_shim.h"

namespace {
std::vector<qx_shim_region> g_regions;
qx_shim_region g_whole;
}  // namespace

void qx_shim_set_regions(const std::vector<qx_shim_region>& regions, const qx_shim_region& whole) {
    g_regions = regions;
    g_whole = whole;
}

bool qx_shim_region_names(int region_id, std::string* folder, std::string* file_name) {
    const qx_shim_region* r = region_id == -3 ? &g_whole
                              : (region_id >= 0 && size_t(region_id) < g_regions.size())
                                  ? &g_regions[size_t(region_id)]
                                  : nullptr;
    if (!r || r->file_name.empty()) return false;
    *folder = r->folder;
    *file_name = r->file_name;
    return true;
}

std::vector<int> qx_shim_regions_of_city(const char* city_name) {
    std::vector<int> ids;
    if (!city_name) return ids;
    if (g_whole.city_name == city_name) ids.push_back(-3);
    for (size_t i = 0; i < g_regions.size(); ++i)
        if (g_regions[i].city_name == city_name) ids.push_back(int(i));
    return ids;
}
