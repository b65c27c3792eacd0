#include "context/map_engine_environment.h"

#include <system_error>

#include "context/config_manage.h"
#include "context/kovra_map_init.h"
#include "context/location_manager.h"
#include "kit/base/paths.h"

std::string AppMapEngineEnvironment::engineResourceFolder() {
    return (kit::Paths::resources() / "kovramapres").string();
}

std::string AppMapEngineEnvironment::documentsFolder() { return kit::Paths::documents().string(); }

bool AppMapEngineEnvironment::createDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

std::string AppMapEngineEnvironment::localizedString(const std::string& key) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->languageConfig()) return key;
    return context->languageConfig()->getConfigStringValueFromKey(key).value_or(key);
}

std::optional<MapPoint> AppMapEngineEnvironment::currentLocation() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->locationManager()) return std::nullopt;
    return context->locationManager()->location();
}
