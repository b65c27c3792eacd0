// The map engine facade over the small test country, with a recording tile engine.
#include "engine/map_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

// Folders come from the fixture's temp dirs and createDir always reports success. A localized
// string comes back as <key>, so tests see which key was asked for. fix is the device location,
// and empty means none.
struct FakeEnvironment : MapEngineEnvironment {
    std::string resources, documents;
    std::optional<MapPoint> fix;
    std::string engineResourceFolder() override { return resources; }
    std::string documentsFolder() override { return documents; }
    bool createDir(const std::string& path) override {
        std::filesystem::create_directories(path);
        return true;
    }
    std::string localizedString(const std::string& key) override { return "<" + key + ">"; }
    std::optional<MapPoint> currentLocation() override { return fix; }
};

// Appends one text line per call, with coordinates to two decimals and zoom to one. Calls without
// a zoom show -1.
struct RecordingTileEngine : MapTileEngine {
    std::vector<std::string> calls;
    MapPoint centre{113.3f, 23.2f};
    void record(const char* what, MapPoint p, float z) {
        char text[96];
        snprintf(text, sizeof text, "%s %.2f %.2f %.1f", what, p.x, p.y, z);
        calls.push_back(text);
    }
    MapPoint getCenterLatlon() override { return centre; }
    void moveMapToLocation(MapPoint p) override { record("move", p, -1); }
    void moveMapToLocation(MapPoint p, float z) override { record("move", p, z); }
    void panToLocation(MapPoint p) override { record("pan", p, -1); }
    void panToLocation(MapPoint p, std::shared_ptr<Command>) override { record("pan-cmd", p, -1); }
    void panToLocation(MapPoint p, double duration, std::function<void()>) override { record("pan-fn", p, (float)duration); }
    void zoomIn() override { calls.push_back("zoomIn"); }
    void zoomOut() override { calls.push_back("zoomOut"); }
    void zoomToLevel(float z) override { record("zoomTo", {}, z); }
    void refreshMapToZoomLevel(float z) override { record("refresh", {}, z); }
    // Doubling the point lets a test see that MapEngine forwards to this method.
    MapPoint getActualPointFromLatlon(MapPoint p) override { return {p.x * 2, p.y * 2}; }
    MapPoint getLatlonFromActualPoint(MapPoint p) override { return p; }
    MapPoint getFramePointFromLatlon(MapPoint p) override { return p; }
    MapPoint getLatlonFromFramePoint(MapPoint p) override { return p; }
    float getZoomLevel() override { return 15.7f; }
    void clearTileImageCache() override { calls.push_back("clear"); }
    std::shared_ptr<kit::Image> captureView() override {
        calls.push_back("capture");
        return nullptr;
    }
    // Returns 12 plus the offset, so the scope move with offset 1 is expected at zoom 13.
    float getScopeZoomLevelWithOffset(float off, MapPoint, MapPoint) override { return 12 + off; }
};

class MapEngineTest : public ::testing::Test {
protected:
    // The resources are written before MapEngine is built, and the tile engine is attached only
    // after construction.
    void SetUp() override {
        env->resources = resources.str();
        env->documents = documents.str();
        testing_support::writeSmallCountryWithStyle(resources.path());
        engine = std::make_unique<MapEngine>(env);
        engine->tileEngine = tiles;
    }
    testing_support::TempDir resources, documents;
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    std::shared_ptr<RecordingTileEngine> tiles = std::make_shared<RecordingTileEngine>();
    std::unique_ptr<MapEngine> engine;
};

// Id 9999 falls back to the whole-country names: a pinyin literal, and Hanzi through the quanGuo
// key. Ids 0 and 6 give no name. The whole-country name maps to -3 and a missing name to -1.
TEST_F(MapEngineTest, CityAndProvinceNames) {
    EXPECT_TRUE(std::filesystem::is_directory(documents / "mapdata"));
    EXPECT_EQ("北京", engine->getCityNameFromCityId(1));
    EXPECT_EQ("guangzhou", engine->getCityENameFromCityId(2));
    EXPECT_EQ("guangdong", engine->getProvincePinYinNameByCityId(3));
    EXPECT_EQ("广东", engine->getProvinceHanZiNameByCityId(3));
    EXPECT_EQ("quanguo", engine->getProvincePinYinNameByCityId(9999));
    EXPECT_EQ("<quanGuo>", engine->getProvinceHanZiNameByCityId(9999));
    EXPECT_EQ(std::nullopt, engine->getProvincePinYinNameByCityId(0));
    EXPECT_EQ(std::nullopt, engine->getCityNameFromCityId(6));
    EXPECT_EQ(-3, engine->getCityIdFromCityName(std::string("全国")));
    EXPECT_EQ(-1, engine->getCityIdFromCityName(std::nullopt));
    // With no fix set, the expected current city is 2, which matches the stub's centre at 113.3,
    // 23.2.
    EXPECT_EQ(2, engine->getCurrentCityId());
    EXPECT_EQ("广州", engine->getCurrentCityName());
    EXPECT_EQ("<unknownCity>", engine->getCityNameFromLonLat({125.0f, 30.0f}));  // the sea
    EXPECT_EQ((std::vector<std::string>{"2"}), engine->getRidList(2));
    // Key "gz" selects 广州 by pinyin initials, and an empty key gives no list at all.
    auto cities = engine->getCitiesWithSearchKey(std::string("gz"));
    ASSERT_TRUE(cities);
    EXPECT_EQ((std::vector<std::string>{"广州"}), *cities);
    EXPECT_EQ(std::nullopt, engine->getCitiesWithSearchKey(std::string()));
}

// The key's letters must appear in the text in order, and the cases show the first must be the
// text's first letter. "hz" fails on shenzhen although h and z occur there in order. Empty text
// never matches.
TEST_F(MapEngineTest, ContainStrMatchesLettersInOrder) {
    EXPECT_TRUE(MapEngine::string("guangzhou", "gz"));
    EXPECT_FALSE(MapEngine::string("guangzhou", "zg"));
    EXPECT_TRUE(MapEngine::string("g", "g"));
    EXPECT_FALSE(MapEngine::string("", "g"));
    EXPECT_FALSE(MapEngine::string("shenzhen", "hz"));
}

// The zoom takes part in the check. For Beijing, 9.0 exactly, 18.01 and 4.99 are rejected, while
// 8.99, 9.01 and 18 are accepted.
TEST_F(MapEngineTest, ChinaBoundsAndZooms) {
    MapPoint beijing{116.4f, 39.9f};
    struct Case {
        float zoom;
        bool in;
    } cases[] = {{8.99f, true}, {9.01f, true}, {9.0f, false}, {18.0f, true}, {18.01f, false}, {4.99f, false}};
    for (const Case& c : cases) EXPECT_EQ(c.in, MapEngine::isInChinaWithLocation(beijing, c.zoom)) << c.zoom;
    // The western cut matches qx_transform_lonlat: 72.0 is outside, 72.01 inside.
    EXPECT_FALSE(MapEngine::locationIsInChina({72.0f, 30.0f}));
    EXPECT_TRUE(MapEngine::locationIsInChina({72.01f, 30.0f}));
}

TEST_F(MapEngineTest, MovesReachTheTileEngine) {
    engine->moveMapToCityWithCityId(2);  // no fix: the city's centre at zoom 15
    env->fix = MapPoint{113.5f, 23.0f};
    engine->moveMapToCityWithCityId(2);  // the fix lies in the city
    engine->moveMapToCityWithCityId(3);  // the fix lies elsewhere
    engine->panToLocation({1, 2}, [] {});
    engine->setScopeAndMoveWithleftTopPoint({110, 30}, {112, 20}, 1);
    engine->removeRegionDataWithRid(2);
    // The expected calls, in order: the city centre at zoom 15 with no fix; the fix itself when it
    // lies in city 2; city 3's centre when the fix lies elsewhere; pan with a callback and a
    // duration of 2; the scope move to the corners' midpoint (111, 25) at zoom 13; and a cache
    // clear on region removal.
    EXPECT_EQ((std::vector<std::string>{"move 113.26 23.13 15.0", "move 113.50 23.00 15.0", "move 114.06 22.54 15.0",
                                        "pan-fn 1.00 2.00 2.0", "move 111.00 25.00 13.0", "clear"}),
              tiles->calls);
    // The stub's 15.7 comes back as 15.
    EXPECT_EQ(15, engine->getZoomLevel());
    EXPECT_FLOAT_EQ(4.0f, engine->getActualPointFromLatlon({2, 3}).x);
    engine->tileEngine = nullptr;
    // Without a tile engine, conversion yields the zero point, and the centre then falls in no
    // city, which gives -1.
    EXPECT_FLOAT_EQ(0.0f, engine->getActualPointFromLatlon({2, 3}).x);
    EXPECT_EQ(-1, engine->getCityIdFromLonLat(engine->getCenterLatlon()));
}

// A region file for rid 2 under documents/mapdata/guangdong/guangzhou.dat is found and its version
// read as a dotted string. Rid 3 has no file, so it gives nothing.
TEST_F(MapEngineTest, RegionVersionAndPlaceNames) {
    testing_support::BuiltRegion r = testing_support::buildRegion(testing_support::simpleRegionSpec({2, 3}));
    testing_support::writeRegionFiles((documents / "mapdata/guangdong/guangzhou.dat").string(), r, {});
    EXPECT_EQ("1.2.5.3.4", engine->getLocalTileVdWithRid(2));
    EXPECT_EQ(std::nullopt, engine->getLocalTileVdWithRid(3));
    unsigned char flag = 0;
    // The default name is the localized unKnownPoi key, and flag stays 0.
    EXPECT_EQ("<unKnownPoi>", engine->getDefaultPoiNameWithLocation({116.4f, 39.9f}, &flag));
    EXPECT_EQ(0, flag);
    // With its first argument absent, suggestwordInit returns 0.
    EXPECT_EQ(0, engine->suggestwordInit(std::nullopt, std::string("x"), 2));
}

}  // namespace
