// The sample city: a 3 x 3 block of level-16 data tiles of Guangzhou with streets, water, parks,
// buildings and Chinese names, as the sample run and the end-to-end tests draw it.
#pragma once

#include "engine/draw/qx_style.h"
#include "tests/support/region_builder.h"
#include "tests/support/tile_builder.h"

namespace testing_support {

// The centre of the block, inside the Guangzhou region of the small test country.
constexpr double kSampleCityLongitude = 113.3, kSampleCityLatitude = 23.2;

// One data tile of the sample city; (dx, dy) is its place in the 3 x 3 block.
TileSpec sampleCityTile(int dx, int dy);

// The region around the sample centre, drawn with the given city style.
BuiltRegion buildSampleCity(const qx_style_set& city);

}  // namespace testing_support
