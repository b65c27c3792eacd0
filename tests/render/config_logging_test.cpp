/*
 * Tests printing of the global configuration and GeoLogger's level filtering and bounded history,
 * which lists the newest line first. The fixture resets the configuration and clears the history
 * before and after each test, so neither global leaks between tests.
 */
#include <gtest/gtest.h>

#include "render/base/geo_config.h"

namespace {

class ConfigLoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGeoConfig();
        GeoLogger::clearHistory();
    }
    void TearDown() override {
        resetGeoConfig();
        GeoLogger::clearHistory();
    }
};

TEST_F(ConfigLoggingTest, PrintsTheConfigurationWithTheRunTimeValuesAndAMaskedPassword) {
    applyRuntimeConfig();
    EXPECT_EQ(TILE_SIZE, 512);
    EXPECT_EQ(TILE_THREAD_COUNT, 2);
    EXPECT_EQ(BACKGROUND_COLOR, 0xFFF4F3EFu);
    LOG_LEVEL = 3;  // the run-time level 0 would log nothing
    GeoConfig::printConfig();
    const auto h = GeoLogger::history();
    // printConfig writes 14 lines. Newest first, LOG_LEVEL is at the front and clientName at the
    // back.
    ASSERT_EQ(h.size(), 14u);
    // Newest first: the first printed line is last.
    EXPECT_EQ(h.back(), "INFO: GeoConfig clientName:null");
    EXPECT_EQ(h[h.size() - 2], "INFO: GeoConfig clientPassword:n***");
    EXPECT_EQ(h[h.size() - 7], "INFO: GeoConfig TILE_SIZE:512");
    EXPECT_EQ(h[2], "INFO: GeoConfig ENABLE_ROTATE:true");
    EXPECT_EQ(h[1], "INFO: GeoConfig COMPASS_PLACE_LOCATION:-1");
    EXPECT_EQ(h[0], "INFO: GeoConfig LOG_LEVEL:3");

    // The mask keeps the first character and replaces the rest with three asterisks. Inputs of one
    // character or none come back as they are.
    EXPECT_EQ(GeoConfig::maskedPassword("abcd"), "a***");
    EXPECT_EQ(GeoConfig::maskedPassword("a"), "a");
    EXPECT_EQ(GeoConfig::maskedPassword(""), "");
}

TEST_F(ConfigLoggingTest, LevelsDecideWhatIsLoggedAndTheHistoryKeepsTheNewest) {
    // Level 2 records warn and fatal but not info, and level 0 records nothing, not even fatal.
    LOG_LEVEL = 2;
    GeoLogger::info("not shown");
    GeoLogger::warn("shown");
    GeoLogger::fatal("also");
    EXPECT_EQ(GeoLogger::history(), (std::vector<std::string>{"FATAL: also", "WARN: shown"}));

    LOG_LEVEL = 0;
    GeoLogger::fatal("nothing at level 0");
    EXPECT_EQ(GeoLogger::history().size(), 2u);

    LOG_LEVEL = 4;
    GeoLogger::clearHistory();
    for (int i = 0; i < 201; ++i) GeoLogger::debug(geoFormat("line %d", i));
    const auto h = GeoLogger::history();
    ASSERT_EQ(h.size(), 200u);
    EXPECT_EQ(h.front(), "DEBUG: line 200");
    EXPECT_EQ(h.back(), "DEBUG: line 1");
}

}  // namespace
