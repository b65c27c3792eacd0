/*
 * Keeps, for each region and byte range, the time that piece was last requested, under one mutex
 * shared by the render threads that read and the download thread that writes. notAskedLately
 * filters a batch against those times. remember first drops entries older than the retry interval,
 * then stamps the new pieces, then evicts the oldest stamps until the map holds at most kCapacity
 * entries.
 */
#include "mapdata/downloads/recent_map_data_asks.h"

#include <algorithm>

namespace {
// A retry timer set 15 s after the ask may come due a rounding error before that.
constexpr double kSlack = 1e-6;
}  // namespace

std::vector<qxOffsetLength> RecentMapDataAsks::notAskedLately(
    int32_t regionId, std::span<const qxOffsetLength> pieces, double now) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<qxOffsetLength> left;
    for (const qxOffsetLength& piece : pieces) {
        auto asked = askedAt_.find({regionId, piece.offset, piece.length});
        // A piece asked for at 100.0 passes again at now 115.0 even if the subtraction comes out a
        // hair under 15, because the threshold is 15 minus kSlack.
        if (asked == askedAt_.end() || now - asked->second >= kRetrySeconds - kSlack)
            left.push_back(piece);
    }
    return left;
}

void RecentMapDataAsks::remember(int32_t regionId, std::span<const qxOffsetLength> pieces,
                                 double now) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(askedAt_, [now](const auto& entry) { return now - entry.second >= kRetrySeconds - kSlack; });
    for (const qxOffsetLength& piece : pieces) askedAt_[{regionId, piece.offset, piece.length}] = now;
    // Each eviction scans the whole map for the smallest time, so a large batch over capacity
    // costs one linear scan per removed entry.
    while (askedAt_.size() > kCapacity) {
        auto oldest = std::min_element(askedAt_.begin(), askedAt_.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        });
        askedAt_.erase(oldest);
    }
}

size_t RecentMapDataAsks::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return askedAt_.size();
}

void RecentMapDataAsks::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    askedAt_.clear();
}
