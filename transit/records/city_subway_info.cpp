/*
 * Loads the subway city list from a comma-separated text file into a map keyed by the city id as
 * text. It then answers whether a city is listed and returns the ids, or the names the engine
 * knows for them, in ascending id order. Each read replaces the whole map, so a file that cannot
 * be opened leaves it empty. Both constructors read at once.
 */
#include "transit/records/city_subway_info.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"

namespace {

// The file is Latin-1: each byte becomes one character.
std::string latin1ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Each byte of 0x80 or above becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Splits at every occurrence and keeps empty pieces: "a,,b" gives "a", "", "b", and an empty text
// gives one empty piece.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12a" and "" fail, as does a value outside the int range.
    return ec == std::errc() && ptr == end;
}

}  // namespace

CitySubwayInfo::CitySubwayInfo() : CitySubwayInfo(defaultFilePath()) {}

CitySubwayInfo::CitySubwayInfo(const std::filesystem::path& file) { readCitySubwayInfoFromConfigFile(file); }

std::filesystem::path CitySubwayInfo::defaultFilePath() {
    return kit::Paths::resources() / "kovramapres" / kFileName;
}

void CitySubwayInfo::readCitySubwayInfoFromConfigFile(const std::filesystem::path& file) {
    std::map<std::string, std::string> dic;
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Lines are split on CR LF only.
        for (const std::string& line : split(latin1ToUtf8(bytes), "\r\n")) {
            std::vector<std::string> fields = split(line, ",");
            // Only lines of exactly two fields count, with the name first and the id second:
            // "X,131" maps "131" to "X". A later line with the same id overwrites an earlier one.
            if (fields.size() != 2) continue;
            dic[fields[1]] = fields[0];
        }
    }
    cidToNameDic = std::move(dic);
}

// The lookup compares text, so a key written as "010" does not match city 10.
bool CitySubwayInfo::cityHasSubway(int cityId) const { return cidToNameDic.count(std::to_string(cityId)) > 0; }

std::vector<int> CitySubwayInfo::getSubwayCityIds() const {
    std::vector<int> ids;
    for (const auto& [key, name] : cidToNameDic) {
        int id = 0;
        // A key that is no number names no city the engine could know.
        if (parseInt(key, id)) ids.push_back(id);
    }
    // Sorting is needed because the map orders its keys as text, which puts "10" before "9".
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> CitySubwayInfo::getSubwayCityArray(MapEngine* engine) const {
    std::vector<std::string> names;
    if (!engine) return names;
    for (int id : getSubwayCityIds()) {
        // An id the engine does not know would give a row without a name: it is left out.
        auto name = engine->getCityNameFromCityId(id);
        if (name && !name->empty()) names.push_back(*name);
    }
    return names;
}

std::vector<std::string> CitySubwayInfo::getSubwayCityArray() const {
    return getSubwayCityArray(Context::current().mapEngine().get());
}
