/*
 * Clears the old Documents folder and the cache folder, then recreates the cache folder under
 * temporary storage. Every write and lookup reduces a name to its last path component through
 * cacheFileName and joins it to that folder, so URLs with many components map into the one flat
 * folder.
 */
#include "protocol/images/img_cache.h"

#include "kit/base/paths.h"
#include "kit/gfx/image.h"

ImgCache::ImgCache() : imgCacheDirName_(kit::Paths::temporary() / kFolderName) {
    // Errors are collected in ec and ignored, so a folder that is missing or cannot be removed
    // does not stop construction.
    std::error_code ec;
    // remove_all takes a link itself away and does not descend through it.
    std::filesystem::remove_all(kit::Paths::documents() / kOldFolderName, ec);
    std::filesystem::remove_all(imgCacheDirName_, ec);
    std::filesystem::create_directories(imgCacheDirName_, ec);
}

std::optional<std::string> ImgCache::cacheFileName(const std::string& name) {
    size_t end = name.find_last_not_of('/');
    if (end == std::string::npos) return std::nullopt;
    size_t slash = name.rfind('/', end);
    std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1,
                                   end - (slash == std::string::npos ? 0 : slash + 1) + 1);
    if (last.empty() || last == "." || last == ".." || last.size() > kMaxNameBytes ||
        last.find('\0') != std::string::npos)
        return std::nullopt;
    return last;
}

std::optional<std::filesystem::path> ImgCache::fileForName(const std::optional<std::string>& name) const {
    if (!name) return std::nullopt;
    auto file = cacheFileName(*name);
    if (!file) return std::nullopt;
    return imgCacheDirName_ / *file;
}

void ImgCache::writeToFileWithName(const std::optional<std::string>& name,
                                   const std::optional<std::vector<uint8_t>>& data) {
    if (!data) return;
    if (auto file = fileForName(name)) kit::writeFileAtomically(*file, *data);
}

std::shared_ptr<kit::Image> ImgCache::getImageWithName(const std::optional<std::string>& name) const {
    auto file = fileForName(name);
    if (!file) return nullptr;
    auto bytes = kit::readFile(*file);
    // A missing or unreadable file yields null before any decoding.
    return bytes ? kit::Image::fromBytes(*bytes, 2.0f) : nullptr;
}

bool ImgCache::imageIsExist(const std::optional<std::string>& name) const {
    auto file = fileForName(name);
    std::error_code ec;
    // A directory or any other non-regular entry under that name counts as absent.
    return file && std::filesystem::is_regular_file(*file, ec);
}
