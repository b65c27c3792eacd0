// Loaders of the single resource tables, called in order by _qx_resource_tables_load.
#pragma once

#include <string>

#include "engine/qx_cities.h"

// Each returns 0 or an engine status; "damaged" (a count, offset or value out of range) is
// QX_STATUS_FILE_READ.
int _qx_load_city_and_region_lists(const std::string& folder, qx_resource_tables* t);
int _qx_load_region_shapes(const std::string& folder, qx_resource_tables* t);
int _qx_load_border_grid(const std::string& folder, qx_resource_tables* t);
int _qx_load_subway_colours(const std::string& folder, qx_resource_tables* t);
