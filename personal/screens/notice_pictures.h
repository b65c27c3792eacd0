// The decoded pictures of the banner's notices, kept between banner rebuilds so that a rebuild
// does not decode every picture again. Bounded; a picture whose cached file changed (or went)
// is read again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ImgCache;
namespace kit {
class Image;
}

class NoticePictures {
public:
    // A banner holds a handful of notices; the byte bound keeps large pictures from piling up.
    static constexpr size_t kMaxPictures = 12;
    static constexpr size_t kMaxBytes = 8u << 20;

    // The image cache's picture under the address, or null when it holds none (or none that
    // decodes).
    std::shared_ptr<kit::Image> picture(const ImgCache& cache, const std::string& url);
    size_t count() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::string url;
        std::filesystem::file_time_type written;
        uintmax_t fileSize = 0;
        std::shared_ptr<kit::Image> image;
        size_t bytes = 0;
    };
    std::vector<Entry> entries_;  // least recently used first
    size_t bytes_ = 0;
};
