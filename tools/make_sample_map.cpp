// Writes a sample country and one sample region so that a tile can be drawn without downloads:
//   make_sample_map SOURCE_RESOURCES OUT
// OUT/kovramapres gets the style file of SOURCE_RESOURCES (the engine resource folder of the
// source tree) and the country's resource tables; OUT/mapdata gets the Guangzhou region: 3 × 3
// data tiles of level 16 with streets, water, parks, buildings and Chinese names.
#include <cstdio>
#include <filesystem>

#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "tests/support/resource_builder.h"
#include "tests/support/sample_city.h"

using testing_support::kSampleCityLatitude;
using testing_support::kSampleCityLongitude;

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_sample_map SOURCE_RESOURCES OUT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path source = argv[1], out = argv[2];
    fs::path resources = out / "kovramapres", data = out / "mapdata";
    fs::create_directories(resources);
    fs::create_directories(data);
    fs::copy_file(source / "render_config.xml", resources / "render_config.xml", fs::copy_options::overwrite_existing);
    testing_support::ResourceBuilder::smallCountry().write(resources);

    qx_style_set city, national;
    if (qx_style_load((resources / "render_config.xml").c_str(), &city, &national) != 0) {
        fprintf(stderr, "cannot read the style file\n");
        return 1;
    }
    const testing_support::BuiltRegion region = testing_support::buildSampleCity(city);
    testing_support::writeRegionFiles((data / "guangdong" / "guangzhou.dat").string(), region, {});

    printf("sample country: %s\nsample region: %s\n", resources.c_str(), (data / "guangdong/guangzhou.dat").c_str());
    int64_t gx, gy;
    qx_lonlat_to_global(kSampleCityLongitude, kSampleCityLatitude, &gx, &gy);
    printf("centre tile at zoom 16: %d %d (longitude %.2f, latitude %.2f)\n", (int)(gx >> 8), (int)(gy >> 8),
           kSampleCityLongitude, kSampleCityLatitude);
    return 0;
}
