// The user settings file: seeded from the shipped defaults, upgraded when they change, saved on leaving.
#pragma once

#include "context/config_manage.h"
#include "kit/base/geometry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the settings need from the rest of the application. The global context fills these;
// anything left empty is skipped.
struct SoftSettingHooks {
    // The shipped defaults; empty means <resources>/kovramap.conf.
    std::filesystem::path defaultFile;
    // Called at start when "openScreenLighTMode" is "YES": the screen must stay lit.
    std::function<void()> keepScreenLit;
    // Map position for saveSoftSettingConfig: longitude (x) and latitude (y) of the screen
    // centre, the zoom level, and the selected city.
    std::function<std::optional<kit::Point>()> mapCenterLonLat;
    std::function<int()> zoomLevel;
    std::function<std::optional<std::string>()> selectedCity;
};

class SoftSettingConfig : public ConfigManage {
public:
    // The application's own version, offered again after every setup or upgrade.
    static constexpr const char* kSoftVersion = "5.52.20141211I";
    static constexpr const char* kFileName = "kovramapNew.conf";
    static constexpr const char* kDefaultFileName = "kovramap.conf";

    // Sets the file up (first setup, upgrade or an ordinary start) and writes it.
    explicit SoftSettingConfig(std::filesystem::path file, SoftSettingHooks hooks = {});

    // Nothing for an empty path.
    static std::shared_ptr<SoftSettingConfig> initWithFile(const std::filesystem::path& file,
                                                           SoftSettingHooks hooks = {});
    // <resources>/kovramap.conf and Documents/kovramapNew.conf.
    static std::filesystem::path defaultSettingsPath();
    static std::filesystem::path settingsPath();

    // Keys of the outside kits: settings, so a build for another account changes no code.
    static constexpr const char* kAnalyticsAppKeyKey = "analyticsAppKey";
    static constexpr const char* kAnalyticsAppKeyDefault = "5A1C0F3E9B7D4E2A8C6F1B3D5E7A9C0E";
    static constexpr const char* kWeChatAppIdKey = "weChatAppId";
    static constexpr const char* kWeChatAppIdDefault = "wx3f8a1c9e5b7d2a4f";
    // The messaging kit's own application identifier: addresses opened from it come with this source.
    static constexpr const char* kWeChatBundleIdKey = "weChatBundleId";
    static constexpr const char* kWeChatBundleIdDefault = "org.example.messenger";
    std::string analyticsAppKey() const;
    std::string weChatAppId() const;
    std::string weChatBundleId() const;

    // Stores the map centre, the zoom level and the selected city, then writes the file.
    void saveSoftSettingConfig();

    // The map position sources join once the map engine exists.
    void setHooks(SoftSettingHooks hooks) { hooks_ = std::move(hooks); }

private:
    void setUp();

    SoftSettingHooks hooks_;
};
