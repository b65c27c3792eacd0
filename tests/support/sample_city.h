// The sample city: a 3 x 3 block of level-16 data tiles of Guangzhou with streets, water, parks,
// buildings and Chinese names, as the sample run and the end-to-end tests draw it.
#pragma once

#include <string>
#include <utility>

#include "engine/draw/qx_style.h"
#include "tests/support/region_builder.h"
#include "tests/support/tile_builder.h"

namespace testing_support {

// The centre of the block, inside the Guangzhou region of the small test country.
constexpr double kSampleCityLongitude = 113.3, kSampleCityLatitude = 23.2;

// Points of the 3 x 3 block in tile units: x east and y south from its north-west corner, 256
// units a tile (768 across the block).
struct SampleCityPoint {
    double x = 0, y = 0;
};
SampleCityPoint sampleCityPointAt(double longitude, double latitude);
// (longitude, latitude) of a point of the block.
std::pair<double, double> sampleCityLonLat(SampleCityPoint point);
// The street drawn along the line x (along == true, north to south) or y (east to west) of the
// block, "" where none runs. The expressway is left out: it is one way.
std::string sampleCityStreet(bool along, int at);

// One data tile of the sample city; (dx, dy) is its place in the 3 x 3 block.
TileSpec sampleCityTile(int dx, int dy);

// The region around the sample centre, drawn with the given city style.
BuiltRegion buildSampleCity(const qx_style_set& city);

}  // namespace testing_support
