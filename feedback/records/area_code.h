// The telephone area codes of the map's cities, read once from the resources.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// The file "areacode" beside the category trees: UTF-8, lines ended by CR LF, each line a city
// id in decimal, one space and the code. Any other line is skipped.
class AreaCode {
public:
    // Nothing when the resources hold no table.
    static std::shared_ptr<AreaCode> init();
    // Nothing when no file exists at the path.
    static std::shared_ptr<AreaCode> initWithFile(const std::string& path);
    // The table read from text as the file holds it.
    static std::shared_ptr<AreaCode> initWithText(const std::string& text);

    std::optional<std::string> getAreaCodeWithCityId(int cityId) const;
    size_t count() const { return table_.size(); }

    static std::string resourcePath();

private:
    std::unordered_map<std::string, std::string> table_;
};
