// The cache of downloaded images: files (never decoded images) in the temporary folder
// "imgCacheDir", named by the last path component of their URL, emptied at every launch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Image;
}

class ImgCache {
public:
    static constexpr const char* kFolderName = "imgCacheDir";
    // The folder older versions kept under Documents.
    static constexpr const char* kOldFolderName = "findImgDir";
    // Longest file name the cache writes, in bytes: the file system's 255 less the room the
    // atomic write needs for its temporary name beside the file.
    static constexpr size_t kMaxNameBytes = 247;

    // Deletes the old folder and the cache folder (links are removed, never followed) and
    // makes the cache folder again.
    ImgCache();

    const std::filesystem::path& imgCacheDirName() const { return imgCacheDirName_; }
    // Writes atomically under the name's last path component; nothing for a missing name or
    // data, or a component that cannot be a plain file name ("", ".", "..", too long).
    void writeToFileWithName(const std::optional<std::string>& name,
                             const std::optional<std::vector<uint8_t>>& data);
    // The cached picture at scale 2, or null when missing or undecodable.
    std::shared_ptr<kit::Image> getImageWithName(const std::optional<std::string>& name) const;
    bool imageIsExist(const std::optional<std::string>& name) const;

    // The cache file name of a name: its last path component, or nothing when that is unsafe.
    static std::optional<std::string> cacheFileName(const std::string& name);

private:
    std::optional<std::filesystem::path> fileForName(const std::optional<std::string>& name) const;

    std::filesystem::path imgCacheDirName_;
};
