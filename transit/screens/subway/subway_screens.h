// The subway map screens the map's tool suite opens: the list of cities with a subway map, a
// city's subway map, and which cities have one.
#pragma once

#include "transit/records/city_subway_info.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "transit/screens/subway/subway_map_view_controller.h"
