// The map engine over two fixed folders, with no texts and no position: for tests, benchmarks
// and tools that run the engine without the application.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/map_engine.h"

namespace testing_support {

struct FolderMapEngineEnvironment : MapEngineEnvironment {
    std::string resources, documents;
    std::string engineResourceFolder() override { return resources; }
    std::string documentsFolder() override { return documents; }
    bool createDir(const std::string& path) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return !ec;
    }
    std::string localizedString(const std::string& key) override { return key; }
    std::optional<MapPoint> currentLocation() override { return std::nullopt; }
};

}  // namespace testing_support
