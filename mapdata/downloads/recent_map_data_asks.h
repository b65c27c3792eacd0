// Which pieces of which regions were asked for lately, so that an answer that did not make them
// stick is not followed by the same request at once: the piece waits for the retry interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <tuple>
#include <vector>

#include "mapdata/requests/download_map_request.h"

class RecentMapDataAsks {
public:
    static constexpr double kRetrySeconds = 15.0;
    // Enough for every range of the passes that fit into one interval; the oldest go first.
    static constexpr size_t kCapacity = 4096;

    // Of the given pieces of the region (a meta block is the piece (0, 0)), those not asked for
    // within the retry interval before `now`, in their order.
    std::vector<qxOffsetLength> notAskedLately(int32_t regionId,
                                               std::span<const qxOffsetLength> pieces,
                                               double now) const;
    // Notes that the pieces are being asked for at `now`.
    void remember(int32_t regionId, std::span<const qxOffsetLength> pieces, double now);
    size_t size() const;
    void clear();

private:
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    mutable std::mutex mutex_;  // the render threads ask while the download thread notes
    std::map<Key, double> askedAt_;
};
