/*
 * Tests the stored settings against a fresh temporary documents folder and the source tree's
 * resources. They cover a first start seeding the defaults, later starts counting launches, an
 * upgrade when the shipped defaults carry another configVersion, repair of a damaged file, saving
 * the map position through hooks, and built-in defaults for outside kit keys. Several tests
 * construct SoftSettingConfig more than once on the same file. The first test shows construction
 * itself leaves the file written, so each later construction reads what the earlier one stored.
 */
#include "context/soft_setting_config.h"

#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

class SoftSettingConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own empty documents folder, so the first construction in a test is
        // always a first setup.
        kit::Paths::setDocuments(docs.path());
        // Shipped defaults come from the source tree's resources unless a test passes its own
        // defaults file through the hooks.
        kit::Paths::setResources(testing_support::sourceResources());
    }
    // Restores the default paths so later tests never see this test's deleted temporary folders.
    void TearDown() override { kit::Paths::reset(); }

    fs::path settingsFile() const { return docs / SoftSettingConfig::kFileName; }
    // Shipped defaults of the given version in a folder of their own.
    SoftSettingHooks defaultsOfVersion(const std::string& version) {
        ConfigManage shipped(SoftSettingConfig::defaultSettingsPath());
        // The result is written into the fixture's own resources folder, so the real shipped file
        // is never changed.
        ConfigManage newer(resources / "kovramap.conf");
        // setValue takes the value first and the key second; every shipped key is copied so only
        // configVersion differs.
        for (const auto& [k, v] : shipped.dictionary()) newer.setValue(v, k);
        // A version unlike the stored one makes the next construction treat its start as an
        // upgrade.
        newer.setValue(version, "configVersion");
        // EXPECT rather than ASSERT: the helper must still return hooks, and a failed write then
        // shows as a failure here.
        EXPECT_TRUE(newer.writeToFile());
        SoftSettingHooks hooks;
        hooks.defaultFile = resources / "kovramap.conf";
        return hooks;
    }

    TempDir docs;
    TempDir resources;
};

TEST_F(SoftSettingConfigTest, FirstStartSeedsTheDefaultsAndWritesAPrivateFile) {
    SoftSettingConfig settings(settingsFile());
    // On a first setup firstSetup is YES and updateSetup NO; launchNum starts at 0, and later
    // starts count from it.
    EXPECT_EQ("YES", settings.getConfigStringValueFromKey("firstSetup"));
    EXPECT_EQ("NO", settings.getConfigStringValueFromKey("updateSetup"));
    EXPECT_EQ("0", settings.getConfigStringValueFromKey("launchNum"));
    EXPECT_EQ("北京", settings.getConfigStringValueFromKey("searchCityName"));
    EXPECT_EQ("116.397772995", settings.getConfigStringValueFromKey("mapCenterPointLon"));
    EXPECT_EQ("39.90415599", settings.getConfigStringValueFromKey("mapCenterPointLat"));
    EXPECT_EQ("14", settings.getConfigStringValueFromKey("zoomLevel"));
    EXPECT_EQ("5.52.20141211I", settings.getConfigStringValueFromKey("latestPromptNewVersionAlertVersion"));
    EXPECT_EQ("NO", settings.getConfigStringValueFromKey("openScreenLighTMode"));
    // 36 characters is the length of a UUID in its usual hyphenated text form; value_or("") turns
    // a missing key into size 0.
    EXPECT_EQ(36u, settings.getConfigStringValueFromKey("uuid").value_or("").size());
    // configVersion is taken from the shipped defaults file.
    EXPECT_EQ(ConfigManage(SoftSettingConfig::defaultSettingsPath()).getConfigStringValueFromKey("configVersion"),
              settings.getConfigStringValueFromKey("configVersion"));

    ConfigManage onDisk(settingsFile());
    // The constructor has already written the file, without any writeToFile call.
    EXPECT_EQ(settings.dictionary(), onDisk.dictionary());
    struct stat st {};
    ASSERT_EQ(0, ::stat(settingsFile().c_str(), &st));
    // Only the owner may read and write the file: 0600 after masking off the type bits.
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(SoftSettingConfigTest, LaterStartsCountAndKeepEverythingElse) {
    std::string uuid;
    {
        SoftSettingConfig first(settingsFile());
        uuid = *first.getConfigStringValueFromKey("uuid");
    }
    SoftSettingConfig second(settingsFile());
    // Each start adds one: 0 at setup, 1 here, 2 for the third.
    EXPECT_EQ("1", second.getConfigStringValueFromKey("launchNum"));
    EXPECT_EQ("NO", second.getConfigStringValueFromKey("firstSetup"));
    EXPECT_EQ("NO", second.getConfigStringValueFromKey("updateSetup"));
    EXPECT_EQ(uuid, second.getConfigStringValueFromKey("uuid"));
    SoftSettingConfig third(settingsFile());
    EXPECT_EQ("2", third.getConfigStringValueFromKey("launchNum"));
}

TEST_F(SoftSettingConfigTest, UpgradeResetsHintsButKeepsIdentityUserPositionAndHosts) {
    {
        SoftSettingConfig first(settingsFile());
        first.setValue("NO", "showMainPagePrompt");
        first.setValue("NO", "showSatifactionIcon");
        first.setValue("NO", "promptNewVersionAlert");
        first.setValue("7", "launchNum");
        first.setValue("session-1", "sessionId");
        first.setValue("42", "userId");
        first.setValue("10.0.0.1:8080", "customPoiUrl");
        first.setValue("121.5", "mapCenterPointLon");
        first.setValue("31.2", "mapCenterPointLat");
        first.setValue("11", "zoomLevel");
        first.setValue("yes", "showWeiXinPrompt");
        first.setValue("yes", "showGotoHerePrompt");
        // The edits are written explicitly before the next construction reads the file.
        ASSERT_TRUE(first.writeToFile());
    }
    // The uuid is read from disk, so the comparison covers what was really stored.
    std::string uuid = *ConfigManage(settingsFile()).getConfigStringValueFromKey("uuid");

    // Stored version against 99: a mismatch, so this start is an upgrade.
    SoftSettingConfig upgraded(settingsFile(), defaultsOfVersion("99"));
    EXPECT_EQ("99", upgraded.getConfigStringValueFromKey("configVersion"));
    EXPECT_EQ("YES", upgraded.getConfigStringValueFromKey("updateSetup"));
    EXPECT_EQ("NO", upgraded.getConfigStringValueFromKey("firstSetup"));
    // The upgrade resets the launch count from 7 to 0 and turns the three hint flags back to YES.
    EXPECT_EQ("0", upgraded.getConfigStringValueFromKey("launchNum"));
    EXPECT_EQ("YES", upgraded.getConfigStringValueFromKey("showMainPagePrompt"));
    EXPECT_EQ("YES", upgraded.getConfigStringValueFromKey("showSatifactionIcon"));
    EXPECT_EQ("YES", upgraded.getConfigStringValueFromKey("promptNewVersionAlert"));
    // An empty optional means the key was removed, not merely set to NO.
    EXPECT_FALSE(upgraded.getConfigStringValueFromKey("showWeiXinPrompt"));
    // Dropped at a first setup only.
    EXPECT_EQ("yes", upgraded.getConfigStringValueFromKey("showGotoHerePrompt"));
    // Identity, session, user, custom host and map position all survive the upgrade.
    EXPECT_EQ(uuid, upgraded.getConfigStringValueFromKey("uuid"));
    EXPECT_EQ("session-1", upgraded.getConfigStringValueFromKey("sessionId"));
    EXPECT_EQ("42", upgraded.getConfigStringValueFromKey("userId"));
    EXPECT_EQ("10.0.0.1:8080", upgraded.getConfigStringValueFromKey("customPoiUrl"));
    EXPECT_EQ("121.5", upgraded.getConfigStringValueFromKey("mapCenterPointLon"));
    EXPECT_EQ("11", upgraded.getConfigStringValueFromKey("zoomLevel"));

    // The next start is an ordinary one again.
    SoftSettingConfig next(settingsFile(), defaultsOfVersion("99"));
    // The stored version is now 99 as well, so this start is ordinary: no update flag, and the
    // count goes 0 to 1.
    EXPECT_EQ("NO", next.getConfigStringValueFromKey("updateSetup"));
    EXPECT_EQ("1", next.getConfigStringValueFromKey("launchNum"));
}

TEST_F(SoftSettingConfigTest, InvalidMapCentreIsReplacedOnlyAtSetupOrUpgrade) {
    {
        SoftSettingConfig first(settingsFile());
        first.setValue("0", "mapCenterPointLon");
        first.setValue("9", "zoomLevel");
        // Longitude 0 is stored as the invalid centre; zoomLevel 9 checks whether the zoom is
        // replaced along with it.
        first.writeToFile();
    }
    SoftSettingConfig ordinary(settingsFile());
    // An ordinary start leaves even an invalid centre alone.
    EXPECT_EQ("0", ordinary.getConfigStringValueFromKey("mapCenterPointLon"));
    SoftSettingConfig upgraded(settingsFile(), defaultsOfVersion("50"));
    // At the upgrade the centre returns to the shipped longitude, and the zoom goes back from 9 to
    // 14 with it.
    EXPECT_EQ("116.397772995", upgraded.getConfigStringValueFromKey("mapCenterPointLon"));
    EXPECT_EQ("14", upgraded.getConfigStringValueFromKey("zoomLevel"));
}

TEST_F(SoftSettingConfigTest, DamagedOrMissingFilesStillGiveWorkingSettings) {
    // A damaged settings file is kept aside and the store set up afresh.
    ASSERT_TRUE(kit::writeFileAtomically(settingsFile(), std::string_view("<plist><dict><key>")));
    SoftSettingConfig repaired(settingsFile());
    // A repaired store reports updateSetup YES, as an upgrade does.
    EXPECT_EQ("YES", repaired.getConfigStringValueFromKey("updateSetup"));
    EXPECT_EQ(36u, repaired.getConfigStringValueFromKey("uuid").value_or("").size());
    EXPECT_EQ("北京", repaired.getConfigStringValueFromKey("searchCityName"));
    // The unreadable text is kept unchanged beside the settings under a .damaged name.
    EXPECT_EQ("<plist><dict><key>", kit::readTextFile(docs / "kovramapNew.conf.damaged"));
    EXPECT_EQ(repaired.dictionary(), ConfigManage(settingsFile()).dictionary());

    // Without shipped defaults a first setup counts as an upgrade too and still works.
    TempDir other;
    SoftSettingHooks hooks;
    // The defaults file does not exist.
    hooks.defaultFile = other / "absent.conf";
    SoftSettingConfig bare(other / "s.conf", hooks);
    EXPECT_EQ("YES", bare.getConfigStringValueFromKey("firstSetup"));
    // Without defaults the version falls back to -1 while other keys, like zoomLevel 14, still get
    // values.
    EXPECT_EQ("-1", bare.getConfigStringValueFromKey("configVersion"));
    EXPECT_EQ("14", bare.getConfigStringValueFromKey("zoomLevel"));
    // An empty path gives no settings object.
    EXPECT_FALSE(SoftSettingConfig::initWithFile(""));
}

TEST_F(SoftSettingConfigTest, SavingStoresThePositionAndKeepScreenLitIsHonoured) {
    int lit = 0;
    SoftSettingHooks hooks;
    // The counter records each call to the keepScreenLit hook.
    hooks.keepScreenLit = [&] { ++lit; };
    {
        SoftSettingConfig first(settingsFile(), hooks);
        // The mode is NO on a first start, so the hook is not called.
        EXPECT_EQ(0, lit);
        first.setValue("YES", "openScreenLighTMode");
        first.writeToFile();
    }
    // These hooks are only read when the settings are saved.
    hooks.mapCenterLonLat = [] { return kit::Point{121.5f, 31.25f}; };
    hooks.zoomLevel = [] { return 12; };
    hooks.selectedCity = [] { return std::optional<std::string>("上海"); };
    SoftSettingConfig settings(settingsFile(), hooks);
    // Constructing with openScreenLighTMode stored as YES calls the hook once.
    EXPECT_EQ(1, lit);
    settings.saveSoftSettingConfig();
    ConfigManage onDisk(settingsFile());
    // Floats are written with six decimals: 121.5f becomes "121.500000", and 31.25f, which a float
    // holds exactly, becomes "31.250000".
    EXPECT_EQ("121.500000", onDisk.getConfigStringValueFromKey("mapCenterPointLon"));
    EXPECT_EQ("31.250000", onDisk.getConfigStringValueFromKey("mapCenterPointLat"));
    EXPECT_EQ("12", onDisk.getConfigStringValueFromKey("zoomLevel"));
    EXPECT_EQ("上海", onDisk.getConfigStringValueFromKey("searchCityName"));
}

TEST_F(SoftSettingConfigTest, OutsideKitKeysHaveBuiltInDefaults) {
    SoftSettingConfig settings(settingsFile());
    // Without a stored key the accessors return the class's built-in constants.
    EXPECT_EQ(SoftSettingConfig::kAnalyticsAppKeyDefault, settings.analyticsAppKey());
    EXPECT_EQ(SoftSettingConfig::kWeChatAppIdDefault, settings.weChatAppId());
    // A value set in memory takes precedence over the built-in default at once, with no write to
    // disk.
    settings.setValue("wx0000000000000001", "weChatAppId");
    EXPECT_EQ("wx0000000000000001", settings.weChatAppId());
    EXPECT_EQ(SoftSettingConfig::kWeChatBundleIdDefault, settings.weChatBundleId());
    settings.setValue("org.example.other", "weChatBundleId");
    EXPECT_EQ("org.example.other", settings.weChatBundleId());
}

}  // namespace
