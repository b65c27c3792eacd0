// A started engine over a fresh data folder with a small region table, for region file tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_region_file.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/temp_dir.h"

class RegionFixture : public ::testing::Test {
protected:
    // The test country: regions 0 and 1 belong to Beijing (city 1), region 2 to Guangzhou.
    void SetUp() override {
        testing_support::ResourceBuilder::smallCountry().write(dir / "res");
        qx_set_style_hooks(nullptr, nullptr);  // no style file here; drawing tests install theirs
        std::filesystem::create_directories(dir / "mapdata");
        ASSERT_EQ(qx_init((dir / "res").c_str(), (dir / "mapdata").c_str(), 512), 0);
    }
    void TearDown() override {
        qx_clear_caches();
        qx_destroy();
    }

    std::string dataPath(int rid) const {
        static const char* const kPaths[] = {"beijing/beijing.dat", "beijing/beijingjiaoqu.dat",
                                             "guangdong/guangzhou.dat"};
        return (dir / "mapdata").string() + "/" + (rid == -3 ? "quanguo/quanguo.dat" : kPaths[rid]);
    }
    std::string metaPath(int rid) const {
        return (dir / "mapdata").string() + "/downloadMap" + std::to_string(rid) + ".meta";
    }
    // Builds the region through the engine from its downloaded meta file.
    int buildFromMeta(int rid, const testing_support::BuiltRegion& region) {
        testing_support::writeFileBytes(metaPath(rid), region.metaFile());
        return qx_region_init_file(metaPath(rid).c_str(), rid);
    }
    std::vector<uint8_t> stored(int rid) const { return testing_support::readFileBytes(dataPath(rid)); }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    std::vector<_qx_lostdata> lostData() const {
        qx_render_context* c = qx_render_context_get();
        return std::vector<_qx_lostdata>(c->lost, c->lost + c->lost_count);
    }

    testing_support::TempDir dir;
};
