/*
 * Maps names to files under the documents folder by hashing them, so any URL yields a flat,
 * fixed-length file name; writes create the folder first.
 */
#include "ui/img_cache.h"

#include "app/data_extensions.h"
#include "kit/base/paths.h"

std::filesystem::path ImgCache::fileForName(const std::string& name) {
    return kit::Paths::documents() / kFolderName / MD5String(name);
}

bool ImgCache::writeToFileWithName(const std::string& name, const std::vector<uint8_t>& data) {
    std::filesystem::path file = fileForName(name);
    // This short-circuits: when the folder cannot be made, nothing is written and false is
    // returned.
    return kit::createDirectories(file.parent_path()) && kit::writeFileAtomically(file, data);
}

std::optional<std::vector<uint8_t>> ImgCache::readFileWithName(const std::string& name) const {
    return kit::readFile(fileForName(name));
}
