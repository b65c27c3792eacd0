// Cities, regions and provinces: the resource tables of a small country and every query on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "tests/engine/small_country_engine.h"

namespace {

using testing_support::ResourceBuilder;

std::vector<std::string> g_log;
void _collect(const char* text) { g_log.push_back(text); }

class Cities : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.status, QX_STATUS_OK);
        g_log.clear();
        qx_log_set_listener(_collect);
    }
    void TearDown() override { qx_log_set_listener(nullptr); }
    SmallCountryEngine engine;
};

std::string _text(const char* s) { return s ? s : "(none)"; }

TEST_F(Cities, NamesAndIds) {
    struct Case {
        const char* name;
        int id;
    };
    const Case names[] = {{"全国", -3},  {"北京", 1},  {"深圳", 3},
                          {"拉萨", 140}, {"广东", -1}, {"", -1}};
    for (const Case& c : names) EXPECT_EQ(qx_get_cid_by_name(c.name), c.id) << c.name;
    EXPECT_EQ(qx_get_cid_by_name(nullptr), -1);

    const Case dirs[] = {
        {"quanguo", 9999}, {"beijing", 0}, {"shenzhen", 3}, {"lasa", 7}, {"nowhere", -1}};
    for (const Case& c : dirs) EXPECT_EQ(qx_get_rid_by_dir(c.name), c.id) << c.name;

    const int region_cities[][2] = {{0, 1}, {1, 1}, {6, -1}, {7, 140}, {8, -1}, {-3, -1}, {-1, -1}};
    for (const auto& rc : region_cities) EXPECT_EQ(qx_get_region_city(rc[0]), rc[1]) << rc[0];
}

TEST_F(Cities, InfoRecords) {
    struct Case {
        int id;
        const char* info;
    };
    const Case regions[] = {
        {-3, "全国,quanguo,7,全国"},
        {0, "北京城区,beijing,11,北京"},
        {6, "南海诸岛,nanhai,0,"},
        {8, "(none)"},
        {-1, "(none)"},
    };
    for (const Case& c : regions) EXPECT_EQ(_text(qx_get_region_info(c.id)), c.info) << c.id;
    const Case cities[] = {
        {-3, "全国,quanguo,39.900000,116.400000,0,全国,quanguo"},
        {3, "深圳,shenzhen,22.540000,114.060000,755,广东,guangdong"},
        {6, "(none)"},  // an unused id
        {141, "(none)"},
        {-2, "(none)"},
        {0, "(none)"},
    };
    for (const Case& c : cities) EXPECT_EQ(_text(qx_get_city_info(c.id)), c.info) << c.id;
}

TEST_F(Cities, RegionsOfACity) {
    struct Case {
        int city;
        bool found;
        std::vector<int> regions;
    };
    const Case cases[] = {
        {-3, true, {9999}}, {1, true, {0, 1}}, {3, true, {3}},   {7, true, {}},  {6, true, {}},
        {78, false, {}},    {139, false, {}},  {141, false, {}}, {0, false, {}}, {-1, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> ids{42};
        EXPECT_EQ(qx_get_regionid_list_by_cityid(c.city, &ids), c.found) << c.city;
        EXPECT_EQ(ids, c.regions) << c.city;
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"Invalid city id 78!\n", "Invalid city id 139!\n",
                                               "Invalid city id 141!\n", "Invalid city id 0!\n",
                                               "Invalid city id -1!\n"}));
    const char* folder = nullptr;
    const char* file = nullptr;
    ASSERT_TRUE(qx_region_names(-3, &folder, &file));
    EXPECT_STREQ(folder, "quanguo");
    ASSERT_TRUE(qx_region_names(3, &folder, &file));
    EXPECT_STREQ(folder, "guangdong");
    EXPECT_STREQ(file, "shenzhen");
    EXPECT_FALSE(qx_region_names(8, &folder, &file));
}

TEST_F(Cities, Provinces) {
    // 香港 comes right after the first province and 台湾 later: neither is listed.
    EXPECT_EQ(qx_get_provinces(), "北京,广东,上海,西藏");
    std::vector<std::string> cities;
    ASSERT_TRUE(qx_get_cities_of_province("广东", &cities));
    EXPECT_EQ(cities, (std::vector<std::string>{"广州", "深圳", "佛山"}));
    EXPECT_EQ(qx_get_city_count_of_province("广东"), 3);
    EXPECT_EQ(qx_get_city_count_of_province("火星"), -1);
    EXPECT_FALSE(qx_get_cities_of_province("火星", &cities));
    EXPECT_TRUE(cities.empty());
}

TEST_F(Cities, ProvinceListKeepsWholeNamesWithin1023Bytes) {
    ResourceBuilder country = ResourceBuilder::smallCountry();
    for (int i = 0; i < 200; ++i)
        country.cities.push_back({200 + i, "城" + std::to_string(i), "c" + std::to_string(i),
                                  10 + i, "省份" + std::to_string(i), "p" + std::to_string(i), 100,
                                  30, 0});
    qx_destroy();
    SmallCountryEngine big(country);
    ASSERT_EQ(big.status, QX_STATUS_OK);
    std::string list = qx_get_provinces();
    EXPECT_LE(list.size(), 1023u);
    EXPECT_GT(list.size(), 1000u);
    EXPECT_NE(list.back(), ',');
    EXPECT_EQ(list.substr(list.rfind(',') + 1).rfind("省份", 0), 0u);
}

TEST_F(Cities, CityOfAPosition) {
    struct Case {
        double lon, lat;
        int city;
        const char* log;
    };
    const Case cases[] = {
        {116.40, 39.90, 1, "get city id: 1"},
        {115.5, 41.0, 1, "get city id: 1"},     // on the border: inside
        {117.0, 40.1, -1, "2get city id: -1"},  // in Beijing's hole
        {113.3, 23.1, 2, "get city id: 2"},
        {114.0, 22.6, 3, "get city id: 3"},
        {125.0, 30.0, -1, "1get city id: -1"},                     // in the sea, no cell
        {10.0, 30.0, -1, "qx_get_cid_by_pos invalid coordinate"},  // west of the grid
        {116.0, 89.9999, -1, "qx_get_cid_by_pos invalid coordinate"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(qx_get_cid_by_pos(c.lon, c.lat), c.city) << c.lon << "," << c.lat;
        EXPECT_EQ(g_log, std::vector<std::string>{c.log}) << c.lon << "," << c.lat;
    }
}

TEST_F(Cities, RegionShapesAndSubwayColours) {
    const qx_box* box = qx_region_box(2);
    ASSERT_NE(box, nullptr);
    testing_support::GlobalPoint nw = testing_support::globalOf(113.0, 23.5);
    EXPECT_EQ(box->min_x, nw.x);
    EXPECT_EQ(box->min_y, nw.y);
    EXPECT_EQ(qx_region_box(8), nullptr);
    auto at = [](double lon, double lat) {
        testing_support::GlobalPoint g = testing_support::globalOf(lon, lat);
        return qx_ipoint{g.x, g.y};
    };
    EXPECT_TRUE(qx_point_in_region(0, at(116.4, 39.9)));
    EXPECT_FALSE(
        qx_point_in_region(1, at(116.4, 39.9)));  // the suburbs' outline has the centre as a hole
    EXPECT_TRUE(qx_point_in_region(1, at(117.3, 40.8)));
    EXPECT_FALSE(qx_point_in_region(99, at(117.3, 40.8)));

    const qx_subway_city* beijing = qx_subway_city_of(1);
    ASSERT_NE(beijing, nullptr);
    EXPECT_EQ(beijing->line_count, 2);
    EXPECT_STREQ(beijing->lines[1].name, "2号线");
    EXPECT_STREQ(beijing->lines[1].colour, "006098");
    EXPECT_EQ(beijing->first_icon, 13);
    EXPECT_EQ(beijing->second_icon, 14);
    EXPECT_EQ(qx_subway_city_of(-1), nullptr);
    EXPECT_EQ(qx_subway_city_of(3), nullptr);
}

TEST_F(Cities, SubwayTableKeepsItsLimits) {
    ResourceBuilder country = ResourceBuilder::smallCountry();
    country.subways.clear();
    for (int city = 1; city <= 90; ++city) country.subways.push_back({city, "L", "000000", 1, 2});
    for (int line = 0; line < 40; ++line)
        country.subways.push_back({1, "L" + std::to_string(line), "111111", 3, 4});
    qx_destroy();
    SmallCountryEngine big(country);
    ASSERT_EQ(big.status, QX_STATUS_OK);
    EXPECT_EQ(g_qx_tables.subway.size(), 80u);
    EXPECT_EQ(qx_subway_city_of(1)->line_count, 30);
    EXPECT_EQ(qx_subway_city_of(1)->first_icon, 3);
    EXPECT_EQ(qx_subway_city_of(81), nullptr);
}

TEST_F(Cities, PoiPixelOfAPosition) {
    int tx, ty, px, py;
    ASSERT_TRUE(qx_poi_pixel_of_lonlat(116.4, 39.9, 18, &tx, &ty, &px, &py));
    testing_support::GlobalPoint g = testing_support::globalOf(116.4, 39.9);
    EXPECT_EQ(px, g.x * 4);
    EXPECT_EQ(tx, px >> 8);
    ASSERT_TRUE(qx_poi_pixel_of_lonlat(116.4, 39.9, 10, &tx, &ty, &px, &py));
    EXPECT_EQ(py, (g.y * 4) >> 8);
    EXPECT_FALSE(qx_poi_pixel_of_lonlat(116.4, 39.9, 19, &tx, &ty, &px, &py));
}

}  // namespace
