/*
 * Gives the single launch-image store kept in Documents. It turns the stored picture name into a
 * file path only when that name cannot lead outside Documents.
 */
#include "context/launching_show_img_config_manage.h"

#include "kit/base/paths.h"

std::shared_ptr<LaunchingShowImgConfigManage>
LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage() {
    // A function-local static is made once, even when several threads ask at the same time.
    static const auto shared =
        std::make_shared<LaunchingShowImgConfigManage>(kit::Paths::documents() / kFileName);
    return shared;
}

// A name that is absolute, such as "/x", or that goes up, such as "../x", holds a "/" and is
// refused; "." and ".." are refused on their own.
bool LaunchingShowImgConfigManage::isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> LaunchingShowImgConfigManage::launchingShowImgFile() const {
    auto name = getConfigStringValueFromKey("launchingShowImgName");
    if (!name || !isPlainFileName(*name)) return std::nullopt;
    return kit::Paths::documents() / *name;
}
