/*
 * Reads and writes the list of city names as a property-list array through kit's plist helpers.
 */
#include "mapdata/records/city_list_file.h"

#include "kit/base/plist.h"

namespace CityListFile {

std::vector<std::string> read(const std::filesystem::path& file) {
    std::vector<std::string> names;
    auto value = kit::readPropertyList(file);
    if (!value || !value->array()) return names;
    for (const kit::PlistValue& entry : *value->array())
        if (const std::string* name = entry.string(); name && !name->empty()) names.push_back(*name);
    return names;
}

bool write(const std::filesystem::path& file, const std::vector<std::string>& names) {
    kit::PlistValue::Array array;
    for (const std::string& name : names) array.emplace_back(name);
    return kit::writePropertyListXml(file, kit::PlistValue(std::move(array)));
}

}  // namespace CityListFile
