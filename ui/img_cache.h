// The cache of downloaded images: files in Documents/imgcache named by the MD5 of their URL.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ImgCache {
public:
    static constexpr const char* kFolderName = "imgcache";

    // Stores the bytes under the name (a URL); false when they could not be written.
    bool writeToFileWithName(const std::string& name, const std::vector<uint8_t>& data);
    // The bytes stored under the name, or nothing.
    std::optional<std::vector<uint8_t>> readFileWithName(const std::string& name) const;

    // The file of a name; the name never becomes part of the path itself.
    static std::filesystem::path fileForName(const std::string& name);
};
