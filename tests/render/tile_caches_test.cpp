/*
 * Checks GeoDictionary, a map with a fixed capacity that removes its least recently used entry and
 * reports each removed value to a callback, and GeoTileCache, which keeps tile files in a
 * cacheKovraMap folder. Note that setObject takes the value first and the key second. The cache
 * tests build files with set modification times and wait for the cache's scan. They then post the
 * background notification or construct caches and check what is left on disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/runloop/notification_center.h"
#include "render/base/geo_config.h"
#include "render/base/geo_dictionary.h"
#include "render/tiles/geo_tile.h"
#include "render/tiles/geo_tile_cache.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(GeoDictionaryTest, EvictsTheLeastRecentlyUsedEntry) {
    std::vector<int> evicted;
    GeoDictionary<std::string, int> d(2, [&](const int& v) { evicted.push_back(v); });
    d.setObject(1, "a");
    d.setObject(2, "b");
    // Reading "a" makes it the most recent, so storing "c" evicts "b" (value 2) rather than "a".
    EXPECT_EQ(d.objectForKey("a"), 1);
    d.setObject(3, "c");
    EXPECT_EQ(evicted, std::vector<int>{2});
    EXPECT_EQ(d.count(), 2);
    EXPECT_EQ(d.objectForKey("b"), std::nullopt);
    EXPECT_EQ(d.objectForKey("a"), 1);
    EXPECT_EQ(d.objectForKey("c"), 3);

    // Clearing reports the remaining values from least to most recently used (1, then 3). count()
    // drops to 0, while size() still gives the capacity of 2.
    d.removeAllObjects();
    EXPECT_EQ(evicted, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d.size(), 2);
}

TEST(GeoDictionaryTest, ACapacityBelowTheVisibleTilesStillHoldsTheNewestAndKeepsTurning) {
    // Capacity 0 evicts each new entry at once; the owner must not wait for it to stay.
    int evictions = 0;
    GeoDictionary<int, int> none(0, [&](const int&) { ++evictions; });
    none.setObject(5, 1);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(evictions, 1);

    // A grid of 12 visible tiles through a cache of 9: every store evicts the oldest only,
    // and the last 9 stored are all there.
    GeoDictionary<GeoTile, std::shared_ptr<int>> records(9, nullptr);
    auto property = GeoMapLayerProperty::getInstance(0);
    std::vector<GeoTile> visible;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            GeoTile t(property);
            t.xyz() = {x, y, 15};
            visible.push_back(t);
            records.setObject(std::make_shared<int>(x + 10 * y), t);
        }
    }
    EXPECT_EQ(records.count(), 9);
    for (size_t i = 0; i < visible.size(); ++i) {
        EXPECT_EQ(records.objectForKey(visible[i]).has_value(), i >= 3) << i;
    }

    // Tiles of another layer property with the same address are other keys.
    GeoTile stranger(std::make_shared<GeoMapLayerProperty>(0));
    stranger.xyz() = visible.back().xyz();
    EXPECT_FALSE(records.objectForKey(stranger));
    // Null values are refused with a warning.
    records.setObject(nullptr, visible[0]);
    EXPECT_FALSE(records.objectForKey(visible[0]));
}

class TileCacheTest : public ::testing::Test {
protected:
    void SetUp() override { resetGeoConfig(); }
    void TearDown() override { resetGeoConfig(); }

    fs::path cacheDir() const { return dir.path() / "cacheKovraMap"; }
    void makeFiles(int count) {
        fs::create_directories(cacheDir());
        // Times start 1000 hours back and step one minute per file, so tile0 is the oldest and
        // tileN grows newer with N.
        const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1000);
        for (int i = 0; i < count; ++i) {
            const fs::path f = cacheDir() / ("tile" + std::to_string(i));
            std::ofstream(f) << i;
            // Older files have smaller numbers.
            fs::last_write_time(f, base + std::chrono::minutes(i));
        }
    }
    testing_support::TempDir dir;
};

TEST_F(TileCacheTest, EnteringTheBackgroundTrimsTheOldestFiles) {
    makeFiles(1003);
    GeoTileCache cache(dir.path(), nullptr);
    // The scan must finish before the file list can be read. Of 1003 files, the three oldest are
    // deleted and the list shrinks to 1000, starting with the oldest left.
    cache.waitUntilScanned();
    EXPECT_EQ(cache.cacheTileFileNames().size(), 1003u);
    kit::NotificationCenter::defaultCenter().post(GeoTileCache::kDidEnterBackgroundNotification);
    EXPECT_FALSE(fs::exists(cacheDir() / "tile0"));
    EXPECT_FALSE(fs::exists(cacheDir() / "tile2"));
    EXPECT_TRUE(fs::exists(cacheDir() / "tile3"));
    EXPECT_EQ(cache.cacheTileFileNames().size(), 1000u);
    EXPECT_EQ(cache.cacheTileFileNames().front(), "tile3");
}

TEST_F(TileCacheTest, ReplacesAFileWhereTheFolderShouldBeAndClearsOnRequest) {
    // A plain file stands where the folder should be; constructing the cache replaces it with a
    // directory.
    std::ofstream(cacheDir()) << "not a folder";
    {
        int waits = 0;
        GeoTileCache cache(dir.path(), [&] { ++waits; });
        cache.waitUntilScanned();
        EXPECT_TRUE(fs::is_directory(cacheDir()));
        std::ofstream(cacheDir() / "t") << 1;
        cache.clearCache();
        EXPECT_TRUE(fs::is_directory(cacheDir()));
        EXPECT_TRUE(fs::is_empty(cacheDir()));
    }  // the writer is woken and joined here
    // With CACHE_SIZE 0, files already in the folder are expected to be gone as soon as the cache
    // has been constructed.
    CACHE_SIZE = 0;
    makeFiles(2);
    GeoTileCache cleared(dir.path(), nullptr);
    EXPECT_TRUE(fs::is_empty(cacheDir()));
}

}  // namespace
