// What the map engine needs of the application: its folders, texts and the current position.
#pragma once

#include "engine/map_engine.h"

class AppMapEngineEnvironment : public MapEngineEnvironment {
public:
    std::string engineResourceFolder() override;
    std::string documentsFolder() override;
    bool createDir(const std::string& path) override;
    std::string localizedString(const std::string& key) override;
    std::optional<MapPoint> currentLocation() override;
};
