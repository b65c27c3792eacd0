// The store of the launch-image schedule: which downloaded picture to show at start, and when.
#pragma once

#include "context/config_manage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

// Keys: "launchingShowImgName" (a file directly in Documents), "launchingShowImgStartTime" and
// "launchingShowImgEndTime" ("yyyy-MM-dd HH:mm:ss").
class LaunchingShowImgConfigManage : public ConfigManage {
public:
    static constexpr const char* kFileName = "launchingShowImg.conf";

    using ConfigManage::ConfigManage;

    // The one store over Documents/launchingShowImg.conf, made on the first call.
    static std::shared_ptr<LaunchingShowImgConfigManage> sharedLaunchingShowImgConfigManage();

    // Documents/<name> when the stored name is a plain file name; nothing for a missing name
    // or one that could reach another folder ("a/b", "..", absolute paths).
    std::optional<std::filesystem::path> launchingShowImgFile() const;

    // A plain file name: not empty, not "." or "..", no "/" and no NUL.
    static bool isPlainFileName(std::string_view name);
};
