// Parsers of the single resource tables over their bytes, called in order by
// _qx_resource_tables_load once each file is read.
#pragma once

#include <vector>

#include "engine/data/qx_cities.h"

// Each returns 0 or QX_STATUS_FILE_READ for a damaged table (a count, offset or value out of
// range, a field missing).
int _qx_parse_city_and_region_lists(const std::vector<unsigned char>& city_bytes,
                                    const std::vector<unsigned char>& region_bytes,
                                    qx_resource_tables* t);
// Needs the regions: one box and outline per region.
int _qx_parse_region_shapes(const std::vector<unsigned char>& spi,
                            const std::vector<unsigned char>& env, qx_resource_tables* t);
int _qx_parse_border_grid(const std::vector<unsigned char>& bytes, qx_resource_tables* t);
int _qx_parse_subway_colours(const std::vector<unsigned char>& bytes, qx_resource_tables* t);
