// Which cities have a subway map: the ids listed in the resource "sw_city.txt".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class MapEngine;

class CitySubwayInfo {
public:
    static constexpr const char* kFileName = "sw_city.txt";

    // Reads the list from the engine resource folder.
    CitySubwayInfo();
    // Reads the list from the given file (a missing file gives an empty list).
    explicit CitySubwayInfo(const std::filesystem::path& file);

    // Replaces the dictionary with the one read from the file.
    void readCitySubwayInfoFromConfigFile(const std::filesystem::path& file);
    bool cityHasSubway(int cityId) const;
    // Ids in ascending numeric order.
    std::vector<int> getSubwayCityIds() const;
    // The names the engine gives those ids, in the same order; ids it does not know are skipped.
    std::vector<std::string> getSubwayCityArray(MapEngine* engine) const;
    std::vector<std::string> getSubwayCityArray() const;

    static std::filesystem::path defaultFilePath();

    // City id as decimal text -> the name field of its line.
    std::map<std::string, std::string> cidToNameDic;
};
