/*
 * Answers the map engine's requests from application state: folders come from the platform paths,
 * texts from the context's language table and the position from its location manager. A missing
 * table gives back the key itself, and a missing manager gives no position.
 */
#include "context/map_engine_environment.h"

#include <system_error>

#include "context/config_manage.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "kit/base/paths.h"

std::string AppMapEngineEnvironment::engineResourceFolder() {
    return (kit::Paths::resources() / "kovramapres").string();
}

std::string AppMapEngineEnvironment::documentsFolder() { return kit::Paths::documents().string(); }

bool AppMapEngineEnvironment::createDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An existing directory also counts as success, because the error code stays clear and
    // is_directory holds.
    return !ec && std::filesystem::is_directory(path, ec);
}

std::string AppMapEngineEnvironment::localizedString(const std::string& key) {
    const auto& texts = Context::current().languageConfig();
    if (!texts) return key;
    return texts->getConfigStringValueFromKey(key).value_or(key);
}

std::optional<MapPoint> AppMapEngineEnvironment::currentLocation() {
    const auto& locations = Context::current().locationManager();
    if (!locations) return std::nullopt;
    return locations->location();
}
