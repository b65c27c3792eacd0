/*
 * Keeps decoded notice pictures in a vector ordered least recently used first. An entry is reused
 * only while its cached file's write time and size still match. Otherwise the file is decoded
 * again through the image cache.
 */
#include "personal/screens/notice_pictures.h"

#include <system_error>

#include "kit/gfx/image.h"
#include "protocol/images/img_cache.h"

std::shared_ptr<kit::Image> NoticePictures::picture(const ImgCache& cache, const std::string& url) {
    const auto name = ImgCache::cacheFileName(url);
    if (!name) return nullptr;
    const std::filesystem::path file = cache.imgCacheDirName() / *name;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    // If the write-time lookup failed, the size stays 0 and ec stays set, so the checks below
    // treat the file as gone.
    const uintmax_t fileSize = ec ? 0 : std::filesystem::file_size(file, ec);
    auto it = entries_.begin();
    while (it != entries_.end() && it->url != url) ++it;
    if (it != entries_.end()) {
        Entry entry = std::move(*it);
        bytes_ -= entry.bytes;
        entries_.erase(it);
        // A hit moves to the back to mark it most recently used; on a changed stamp or a stat
        // error the erased entry stays out.
        if (!ec && entry.written == written && entry.fileSize == fileSize) {
            bytes_ += entry.bytes;
            entries_.push_back(std::move(entry));
            return entries_.back().image;
        }
    }
    if (ec) return nullptr;
    auto image = cache.getImageWithName(url);
    if (!image) return nullptr;
    const size_t bytes = static_cast<size_t>(image->pixelWidth()) * static_cast<size_t>(image->pixelHeight()) * 4;
    if (bytes > kMaxBytes) return image;  // too large to keep; shown all the same
    // Evicts from the front until both bounds hold; e.g. a 1000x1000 picture takes 4,000,000
    // bytes, and with 6,000,000 already kept, the 8,388,608-byte bound forces the oldest entries
    // out first.
    while (!entries_.empty() && (entries_.size() >= kMaxPictures || bytes_ + bytes > kMaxBytes)) {
        bytes_ -= entries_.front().bytes;
        entries_.erase(entries_.begin());
    }
    entries_.push_back({url, written, fileSize, image, bytes});
    bytes_ += bytes;
    return image;
}
