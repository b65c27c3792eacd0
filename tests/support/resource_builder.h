// Writes the engine's resource tables ("citylist", "regionlist", "SPI.dat", "env.dat",
// "border.dat", "subwaycolor") for a country described in the test.
//
// Format decisions shared with the engine's readers:
// - rings are closed implicitly: the last point joins the ring's first, which is not repeated;
// - in "SPI.dat" the top bit of x marks the first point of each further ring;
// - in "border.dat" each polygon starts on a byte boundary (its points are padded with zero bits);
// - the string-store size on the first line of "citylist" counts every name the engine keeps,
//   each with its zero byte: the country's name, Latin name and folder; each city's name and Latin
//   name; each province's name and Latin name once; the whole-country region's file name and name;
//   each region's file name, name and folder;
// - no resource file is empty: a country without subways still writes one skipped line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GlobalPoint {
    int32_t x, y;
};
using Ring = std::vector<GlobalPoint>;

// Longitude and latitude in degrees to the engine's global 2^24 units.
GlobalPoint globalOf(double longitude, double latitude);
// A rectangle ring between two corners given in degrees.
Ring degreeBox(double west, double south, double east, double north);

struct ResourceCity {
    int id;
    std::string name, latin;
    int province;
    std::string provinceName, provinceLatin;
    double longitude, latitude;
    int number;
};

struct ResourceRegion {
    int cityId;  // negative: no city
    std::string fileName, name, folder;
    int number;
    std::vector<Ring> outline;  // the box in "env.dat" is the outline's bounds
};

struct ResourceBorder {
    int cityId;
    std::vector<Ring> rings;
};

struct ResourceSubway {
    int cityId;
    std::string lineName, colour;
    int firstIcon, secondIcon;
};

class ResourceBuilder {
public:
    // A small country: five provinces (one of them outlying), six cities, eight regions, border
    // polygons for Beijing (with a hole), Guangzhou and Shenzhen, subway lines for two cities.
    static ResourceBuilder smallCountry();

    std::string countryName = "全国", countryLatin = "quanguo", countryFolder = "quanguo";
    double countryLongitude = 116.4, countryLatitude = 39.9;
    std::string countryRegionFile = "quanguo", countryRegionName = "全国";
    int countryRegionId = 9999, countryRegionNumber = 7;
    std::vector<ResourceCity> cities;
    std::vector<ResourceRegion> regions;  // region id = index
    std::vector<ResourceBorder> borders;
    std::vector<ResourceSubway> subways;
    int cellShift = 14;
    int originX = 0, originY = 0;  // set by smallCountry(); cells are computed from polygon boxes

    std::string citylist() const;
    std::string regionlist() const;
    std::vector<uint8_t> spi() const;
    std::vector<uint8_t> env() const;
    std::vector<uint8_t> border() const;
    std::string subwaycolor() const;
    size_t storeSize() const;

    // Writes all six files into the folder.
    void write(const std::filesystem::path& folder) const;
};

// The small country's tables and the source tree's style file: the engine resources a map
// engine starts from.
void writeSmallCountryWithStyle(const std::filesystem::path& folder);

void writeResourceFile(const std::filesystem::path& path, const std::string& bytes);
void writeResourceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace testing_support
