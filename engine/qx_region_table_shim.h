// TEMPORARY stand-in for the region table until the resource tables land; removed then.
#pragma once

#include <string>
#include <vector>

struct qx_shim_region {
    int city_id;
    std::string city_name;
    std::string folder;
    std::string file_name;
};

// Region i of the list has id i; `whole` is the whole-country region (id -3).
void qx_shim_set_regions(const std::vector<qx_shim_region>& regions, const qx_shim_region& whole);
bool qx_shim_region_names(int region_id, std::string* folder, std::string* file_name);
std::vector<int> qx_shim_regions_of_city(const char* city_name);
