/*
 * Keeps the user settings file in step with the shipped defaults. The constructor runs setUp once,
 * which chooses between a first setup (no file yet), an upgrade (stored configVersion below the
 * defaults') and an ordinary start, changes the dictionary inherited from ConfigManage to match,
 * and writes the file once. saveSoftSettingConfig later pulls the map centre, zoom and city
 * through the hooks and writes again. The three kit getters fall back to built-in defaults when
 * the stored value is missing or empty. Any hook left unset is simply skipped.
 */
#include "context/soft_setting_config.h"

#include "context/auxiliary_func.h"
#include "kit/base/paths.h"

#include <cstdio>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Old hints that no screen reads any more; dropped at every setup and upgrade.
constexpr const char* kRetiredKeys[] = {
    "showWeiXinPrompt",  "ruzaRaduSuccess",     "showHotelPrompt",   "showHotelMainPrompt",
    "showHotelListPrompt", "showLocationPrompt", "showPositionPrompt", "showOrderPrompt"};
// Hints dropped at a first setup only.
constexpr const char* kFirstSetupRetiredKeys[] = {"shouldShowFindLay", "showFilterPrompt",
                                                  "showGotoHerePrompt"};
// Hints shown again after every setup and upgrade.
constexpr const char* kHintKeys[] = {"showSatifactionIcon", "showCarBiasPrompt", "showMainPagePrompt",
                                     "showLocalSearchPagePrompt", "showResultMapPrompt"};

// Written only when the stored centre has a non-positive longitude or latitude during a first
// setup or upgrade; the zoom level is reset along with them.
constexpr const char* kDefaultLon = "116.397772995";
constexpr const char* kDefaultLat = "39.90415599";
constexpr const char* kDefaultZoom = "14";
constexpr const char* kDefaultCity = "北京";

}  // namespace

SoftSettingConfig::SoftSettingConfig(fs::path file, SoftSettingHooks hooks)
    : ConfigManage(file), hooks_(std::move(hooks)) {
    // Every instance is set up and written during construction, so creating one always touches the
    // file.
    setUp();
}

std::shared_ptr<SoftSettingConfig> SoftSettingConfig::initWithFile(const fs::path& file,
                                                                   SoftSettingHooks hooks) {
    // An empty path yields null rather than an object whose setUp would write to an empty file
    // name.
    if (file.empty()) return nullptr;
    return std::make_shared<SoftSettingConfig>(file, std::move(hooks));
}

fs::path SoftSettingConfig::defaultSettingsPath() { return kit::Paths::resources() / kDefaultFileName; }
fs::path SoftSettingConfig::settingsPath() { return kit::Paths::documents() / kFileName; }

void SoftSettingConfig::setUp() {
    // The hook's defaultFile overrides the resources path, so the defaults can be read from
    // elsewhere.
    fs::path defaults = hooks_.defaultFile.empty() ? defaultSettingsPath() : hooks_.defaultFile;
    const ConfigManage defaultSettings(defaults);
    long currentVersion = defaultSettings.getConfigIntValueFromKey("configVersion", 10);

    std::error_code ec;
    // symlink_status reports not_found only when nothing exists at the path; any other failure to
    // stat yields a different type, so it is treated as an existing file.
    bool firstSetup = fs::symlink_status(fileName(), ec).type() == fs::file_type::not_found;
    // The !ec check is needed because file_size reports failure through ec and returns an all-ones
    // size, which would look non-empty; if the rename fails, the file is still overwritten below.
    if (!firstSetup && dictionary().empty() && fs::file_size(fileName(), ec) > 0 && !ec) {
        // The file is damaged: it is about to be rewritten, so its bytes are kept aside.
        fs::path aside = fileName();
        aside += ".damaged";
        fs::rename(fileName(), aside, ec);
    }
    if (firstSetup) {
        // The defaults become the store in memory: the one write below makes the file, private
        // to its owner from the start, instead of a copy written first and then again.
        kit::createDirectories(fileName().parent_path());
        // Every default key is copied in, configVersion included.
        for (const auto& [key, value] : defaultSettings.dictionary()) setValue(value, key);
    }
    // Right after a first setup the stored version was just copied from the defaults, so both
    // reads give the same number and upgrade is false then.
    bool upgrade = getConfigIntValueFromKey("configVersion", 10) < currentVersion;

    if (upgrade || firstSetup) {
        setValue("YES", "promptNewVersionAlert");
        setValue(kSoftVersion, "latestPromptNewVersionAlertVersion");
        for (const char* key : kRetiredKeys) setValue(std::nullopt, key);
        for (const char* key : kHintKeys) setValue("YES", key);
        if (firstSetup)
            for (const char* key : kFirstSetupRetiredKeys) setValue(std::nullopt, key);
        setValue(firstSetup ? "YES" : "NO", "firstSetup");
        setValue(upgrade ? "YES" : "NO", "updateSetup");
        setValue("0", "launchNum");
        // Storing the defaults' version makes the next start ordinary: stored 3 against defaults 5
        // is an upgrade here, and 5 is written.
        setValue(std::to_string(currentVersion), "configVersion");
        if (getConfigFloatValueFromKey("mapCenterPointLon") <= 0 ||
            getConfigFloatValueFromKey("mapCenterPointLat") <= 0) {
            setValue(kDefaultLon, "mapCenterPointLon");
            setValue(kDefaultLat, "mapCenterPointLat");
            setValue(kDefaultZoom, "zoomLevel");
        }
        if (!getConfigStringValueFromKey("searchCityName")) setValue(kDefaultCity, "searchCityName");
        if (!getConfigStringValueFromKey("openUpgradePrompt")) setValue("YES", "openUpgradePrompt");
        if (!getConfigStringValueFromKey("openScreenLighTMode")) setValue("NO", "openScreenLighTMode");
        // A first setup always draws a new uuid; an upgrade keeps the old one unless it is
        // missing.
        if (firstSetup || !getConfigStringValueFromKey("uuid")) setValue(AuxiliaryFunc::getUUID(), "uuid");
    } else {
        // Ordinary starts count up from the 0 stored at setup: a stored "4" becomes "5".
        setValue(std::to_string(getConfigIntValueFromKey("launchNum", 10) + 1), "launchNum");
        // The firstSetup and updateSetup flags thus read "YES" for exactly one start and are
        // cleared by the next ordinary one.
        if (getConfigStringValueFromKey("firstSetup") != "NO") setValue("NO", "firstSetup");
        if (getConfigStringValueFromKey("updateSetup") != "NO") setValue("NO", "updateSetup");
    }
    // One write covers all three paths, so the file on disk always holds the result of a whole
    // setUp.
    writeToFile();

    // Checked after the write, so the lit-screen request follows the stored value, including the
    // "NO" seeded at setup.
    if (getConfigStringValueFromKey("openScreenLighTMode") == "YES" && hooks_.keepScreenLit)
        hooks_.keepScreenLit();
}

void SoftSettingConfig::saveSoftSettingConfig() {
    // %f always prints six decimals, so a coordinate such as 12.5 is stored as "12.500000", well
    // inside 64 bytes.
    char text[64];
    if (hooks_.mapCenterLonLat) {
        // A hook that returns no position leaves the stored centre as it was.
        if (auto lonLat = hooks_.mapCenterLonLat()) {
            std::snprintf(text, sizeof text, "%f", lonLat->x);
            setValue(text, "mapCenterPointLon");
            std::snprintf(text, sizeof text, "%f", lonLat->y);
            setValue(text, "mapCenterPointLat");
        }
    }
    if (hooks_.zoomLevel) setValue(std::to_string(hooks_.zoomLevel()), "zoomLevel");
    // The hook's optional is passed on as is, so an empty one is the same value setUp passes to
    // drop a key.
    if (hooks_.selectedCity) setValue(hooks_.selectedCity(), "searchCityName");
    writeToFile();
}

std::string SoftSettingConfig::analyticsAppKey() const {
    auto value = getConfigStringValueFromKey(kAnalyticsAppKeyKey);
    // An empty stored string counts as unset and gives the built-in default.
    return value && !value->empty() ? *value : kAnalyticsAppKeyDefault;
}

std::string SoftSettingConfig::weChatAppId() const {
    auto value = getConfigStringValueFromKey(kWeChatAppIdKey);
    return value && !value->empty() ? *value : kWeChatAppIdDefault;
}

std::string SoftSettingConfig::weChatBundleId() const {
    auto value = getConfigStringValueFromKey(kWeChatBundleIdKey);
    return value && !value->empty() ? *value : kWeChatBundleIdDefault;
}
