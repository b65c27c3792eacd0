// Writes the engine's resource tables for a country described in the test.
#include "tests/support/resource_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "tests/support/bit_writer.h"
#include "tests/support/source_paths.h"

namespace testing_support {

namespace {

// Most significant byte first: 0x01020304 is written as 01 02 03 04.
void putBe32(std::vector<uint8_t>* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((uint8_t)(v >> shift));
}

// Places the bits of x at even positions and those of y at odd positions, using only the low 16
// bits of each. For example, x = 3 and y = 1 give 0b0111 = 7.
uint32_t interleave(uint32_t x, uint32_t y) {
    uint32_t code = 0;
    for (int bit = 0; bit < 16; ++bit) {
        code |= ((x >> bit) & 1u) << (2 * bit);
        code |= ((y >> bit) & 1u) << (2 * bit + 1);
    }
    return code;
}

struct Bounds {
    // The bounds start inverted so the first point sets all four. With no points they stay at
    // INT32_MAX and INT32_MIN.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    void add(const std::vector<Ring>& rings) {
        for (const Ring& ring : rings)
            for (const GlobalPoint& p : ring) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
    }
};

std::string format(const char* fmt, double a, double b) {
    char buffer[64];
    // Output longer than 63 characters is cut off.
    snprintf(buffer, sizeof(buffer), fmt, a, b);
    return buffer;
}

}  // namespace

GlobalPoint globalOf(double longitude, double latitude) {
    // Maps longitude linearly over 2^24 units. Latitude goes through the Mercator formula to 2^23
    // units per half turn, with y growing southward. Longitude 90 gives x = 12582912, and the
    // equator gives y = 8388608.
    double s = std::sin(latitude * M_PI / 180.0);
    double x = std::floor((longitude + 180.0) / 360.0 * 16777216.0);
    double y = std::floor((1.0 - std::log((1.0 + s) / (1.0 - s)) / (2.0 * M_PI)) * 8388608.0);
    return GlobalPoint{(int32_t)x, (int32_t)y};
}

Ring degreeBox(double west, double south, double east, double north) {
    // Corners run north-west, north-east, south-east, south-west; the north corners have the
    // smaller y.
    return Ring{globalOf(west, north), globalOf(east, north), globalOf(east, south),
                globalOf(west, south)};
}

ResourceBuilder ResourceBuilder::smallCountry() {
    ResourceBuilder b;
    // Each entry reads id, name, Latin name, province id, province name, province Latin name,
    // longitude, latitude, number.
    b.cities = {
        {1, "北京", "beijing", 1, "北京", "beijing", 116.40, 39.90, 110},
        {4, "香港", "xianggang", 2, "香港", "xianggang", 114.17, 22.28, 810},
        {2, "广州", "guangzhou", 3, "广东", "guangdong", 113.26, 23.13, 200},
        {3, "深圳", "shenzhen", 3, "广东", "guangdong", 114.06, 22.54, 755},
        {78, "佛山", "foshan", 3, "广东", "guangdong", 113.12, 23.02, 757},
        {5, "台北", "taibei", 4, "台湾", "taiwan", 121.56, 25.04, 886},
        {7, "上海", "shanghai", 5, "上海", "shanghai", 121.47, 31.23, 210},
        {140, "拉萨", "lasa", 6, "西藏", "xizang", 91.13, 29.65, 891},
    };
    // Each entry reads city id, file name, name, folder, number, outline. The second region's
    // extra ring is the same box as the first region's outline, and its record marks it as a
    // further ring in SPI.dat.
    b.regions = {
        {1, "beijing", "北京城区", "beijing", 11, {degreeBox(116.0, 39.6, 116.8, 40.2)}},
        {1,
         "beijingjiaoqu",
         "北京郊区",
         "beijing",
         12,
         {degreeBox(115.5, 39.4, 117.5, 41.0), degreeBox(116.0, 39.6, 116.8, 40.2)}},
        {2, "guangzhou", "广州", "guangdong", 21, {degreeBox(113.0, 22.9, 113.6, 23.5)}},
        {3, "shenzhen", "深圳", "guangdong", 31, {degreeBox(113.7, 22.4, 114.6, 22.85)}},
        {78, "foshan", "佛山", "guangdong", 78, {degreeBox(112.8, 22.6, 113.0, 23.3)}},
        {4, "xianggang", "香港", "xianggang", 41, {degreeBox(113.8, 22.15, 114.4, 22.4)}},
        {-1, "nanhai", "南海诸岛", "hainan", 0, {degreeBox(110.0, 8.0, 118.0, 20.0)}},
        {140, "lasa", "拉萨", "xizang", 140, {degreeBox(90.5, 29.3, 91.6, 30.0)}},
    };
    // Beijing's second ring lies inside its outer box, and the border cell grid covers only each
    // polygon's bounding box.
    b.borders = {
        {1, {degreeBox(115.5, 39.4, 117.5, 41.0), degreeBox(116.9, 40.0, 117.1, 40.2)}},
        {2, {degreeBox(113.0, 22.9, 113.6, 23.5)}},
        {3, {degreeBox(113.7, 22.4, 114.6, 22.85)}},
    };
    // Each entry reads city id, line name, hex colour, two icon numbers; city id -1 belongs to no
    // city.
    b.subways = {
        {1, "1号线", "C23A30", 11, 12},
        {-1, "规划线", "FFFFFF", 0, 0},
        {1, "2号线", "006098", 13, 14},
        {2, "1号线", "F3D03E", 21, 22},
    };
    // The origin is the cell that holds longitude 73 and latitude 54. With 2^14 units per cell,
    // 73°E gives x 11790654 and so cell 719.
    b.originX = globalOf(73.0, 0).x >> b.cellShift;
    b.originY = globalOf(0, 54.0).y >> b.cellShift;
    return b;
}

size_t ResourceBuilder::storeSize() const {
    // Sizes are in UTF-8 bytes plus the zero byte, so "全国" counts 7.
    auto bytes = [](const std::string& s) { return s.size() + 1; };
    size_t total = bytes(countryName) + bytes(countryLatin) + bytes(countryFolder);
    std::set<int> provinces;
    for (const ResourceCity& c : cities) {
        total += bytes(c.name) + bytes(c.latin);
        // A province's names are counted only for the first city that carries its id, so the three
        // Guangdong cities add them once.
        if (provinces.insert(c.province).second)
            total += bytes(c.provinceName) + bytes(c.provinceLatin);
    }
    total += bytes(countryRegionFile) + bytes(countryRegionName);
    for (const ResourceRegion& r : regions)
        total += bytes(r.fileName) + bytes(r.name) + bytes(r.folder);
    return total;
}

std::string ResourceBuilder::citylist() const {
    // The first line holds the store size and the second the city count, followed by the country
    // line and one line per city.
    std::string text = std::to_string(storeSize()) + "\n" + std::to_string(cities.size()) + "\n";
    text += countryName + " " + countryLatin + " " + countryName + " " + countryFolder + " " +
            format("%.6f %.6f", countryLongitude, countryLatitude) + " 0 0 0 0\n";
    // Fields per city: name, Latin name, province name, province Latin name, longitude, latitude,
    // 0, province id, number, id.
    for (const ResourceCity& c : cities)
        text += c.name + " " + c.latin + " " + c.provinceName + " " + c.provinceLatin + " " +
                format("%.6f %.6f", c.longitude, c.latitude) + " 0 " + std::to_string(c.province) +
                " " + std::to_string(c.number) + " " + std::to_string(c.id) + "\n";
    return text;
}

std::string ResourceBuilder::regionlist() const {
    std::string text = std::to_string(countryRegionId) + " 0 " + countryRegionFile + " " +
                       countryRegionName + " " + countryFolder + " " +
                       std::to_string(countryRegionNumber) + "\n";
    // The leading number is the region's index, matching "region id = index"; the city id follows
    // it.
    for (size_t i = 0; i < regions.size(); ++i) {
        const ResourceRegion& r = regions[i];
        text += std::to_string(i) + " " + std::to_string(r.cityId) + " " + r.fileName + " " +
                r.name + " " + r.folder + " " + std::to_string(r.number) + "\n";
    }
    return text;
}

std::vector<uint8_t> ResourceBuilder::spi() const {
    std::vector<uint8_t> out;
    for (const ResourceRegion& r : regions) {
        size_t count = 0;
        for (const Ring& ring : r.outline) count += ring.size();
        // The count must fit in one byte, so a region has at most 255 points in total.
        out.push_back((uint8_t)count);
        for (const Ring& ring : r.outline)
            for (size_t i = 0; i < ring.size(); ++i) {
                // Compares ring addresses to find the first point of any ring after the first. In
                // beijingjiaoqu, the fifth of its eight points carries the top bit.
                bool furtherRingStart = i == 0 && &ring != &r.outline.front();
                putBe32(&out, (uint32_t)ring[i].x | (furtherRingStart ? 0x80000000u : 0u));
                putBe32(&out, (uint32_t)ring[i].y);
            }
    }
    return out;
}

std::vector<uint8_t> ResourceBuilder::env() const {
    // Twelve zero bytes come before the records; each record is four bounds and an offset, 20
    // bytes in all.
    std::vector<uint8_t> out(12, 0);
    uint32_t offset = 0;
    for (const ResourceRegion& r : regions) {
        Bounds b;
        b.add(r.outline);
        for (int32_t v : {b.minX, b.minY, b.maxX, b.maxY}) putBe32(&out, (uint32_t)v);
        putBe32(&out, offset);
        size_t count = 0;
        for (const Ring& ring : r.outline) count += ring.size();
        // The offset is where the region's record begins in SPI.dat: one count byte plus 8 bytes
        // per point. The first region has 4 points, so the second starts at 33; the second has 8,
        // so the third starts at 98.
        offset += (uint32_t)(1 + 8 * count);
    }
    return out;
}

std::vector<uint8_t> ResourceBuilder::border() const {
    // The ordered map writes cells in ascending interleaved code. Each cell lists the index of
    // every border whose box touches it.
    std::map<uint32_t, std::vector<uint16_t>> cells;
    for (size_t i = 0; i < borders.size(); ++i) {
        Bounds b;
        b.add(borders[i].rings);
        // Cell ranges are inclusive at both ends and relative to the origin.
        for (int32_t gx = (b.minX >> cellShift) - originX; gx <= (b.maxX >> cellShift) - originX;
             ++gx)
            for (int32_t gy = (b.minY >> cellShift) - originY;
                 gy <= (b.maxY >> cellShift) - originY; ++gy)
                cells[interleave((uint32_t)gx, (uint32_t)gy)].push_back((uint16_t)i);
    }
    BitWriter w;
    // Header: a 16-bit 1, two zero bytes, the cell shift, then the origin x and y and the cell
    // count in 16 bits each.
    w.write(1, 16);
    w.write(0, 8);
    w.write(0, 8);
    w.write((uint32_t)cellShift, 8);
    w.write((uint32_t)originX, 16);
    w.write((uint32_t)originY, 16);
    w.write((uint32_t)cells.size(), 16);
    for (const auto& [code, polygons] : cells) {
        w.write(code, 32);
        w.write((uint32_t)polygons.size(), 16);
        for (uint16_t index : polygons) w.write(index, 16);
    }
    w.write((uint32_t)borders.size(), 16);
    for (const ResourceBorder& border : borders) {
        Bounds b;
        b.add(border.rings);
        for (int32_t v : {b.minX, b.minY, b.maxX, b.maxY}) w.write((uint32_t)v, 32);
        w.write((uint32_t)border.cityId, 16);
        size_t count = 0;
        // Starting at 1 makes the width at least one bit even when every offset is 0.
        uint32_t largest = 1;
        for (const Ring& ring : border.rings)
            for (const GlobalPoint& p : ring) {
                ++count;
                largest = std::max({largest, (uint32_t)(p.x - b.minX), (uint32_t)(p.y - b.minY)});
            }
        // The width is the bit length of the largest offset, so a largest offset of 5 needs 3 bits
        // per coordinate.
        unsigned width = 0;
        while (width < 32 && (largest >> width) != 0) ++width;
        w.write((uint32_t)count, 16);
        w.write(width, 8);
        for (const Ring& ring : border.rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                // A set flag bit starts each ring, followed by x and y as offsets from the box
                // minimum.
                w.write(i == 0 ? 1 : 0, 1);
                w.write((uint32_t)(ring[i].x - b.minX), width);
                w.write((uint32_t)(ring[i].y - b.minY), width);
            }
        w.align();
    }
    return w.bytes();
}

std::string ResourceBuilder::subwaycolor() const {
    std::string text;
    for (const ResourceSubway& s : subways)
        text += "line " + std::to_string(s.cityId) + " " + s.lineName + " " + s.colour + " " +
                std::to_string(s.firstIcon) + " " + std::to_string(s.secondIcon) + "\n";
    // A country with no subways still writes one skipped line, so the file is never empty.
    if (text.empty()) text = "line -1 none 000000 0 0\n";
    return text;
}

void writeResourceFile(const std::filesystem::path& path, const std::string& bytes) {
    // Existing files are truncated, and the explicit size lets binary content with zero bytes
    // through.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

void writeResourceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    writeResourceFile(path, std::string(bytes.begin(), bytes.end()));
}

void ResourceBuilder::write(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    writeResourceFile(folder / "citylist", citylist());
    writeResourceFile(folder / "regionlist", regionlist());
    writeResourceFile(folder / "SPI.dat", spi());
    writeResourceFile(folder / "env.dat", env());
    writeResourceFile(folder / "border.dat", border());
    writeResourceFile(folder / "subwaycolor", subwaycolor());
}

void writeSmallCountryWithStyle(const std::filesystem::path& folder) {
    ResourceBuilder::smallCountry().write(folder);
    // Overwriting lets the style copy follow an earlier write into the same folder.
    std::filesystem::copy_file(sourceResources() + "/kovramapres/render_config.xml", folder / "render_config.xml",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
