// The offline list's city names kept across runs: a property-list array of texts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace CityListFile {

// The names in the file; empty for a missing, damaged or non-array file. Entries that are not
// texts are skipped.
std::vector<std::string> read(const std::filesystem::path& file);
// Writes the names atomically; false when the file could not be written.
bool write(const std::filesystem::path& file, const std::vector<std::string>& names);

}  // namespace CityListFile
