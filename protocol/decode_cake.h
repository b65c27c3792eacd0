// Reader of the big-endian "cake" container in which the download server answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/xobject.h"

// A cake is an item count and typed items; a byte-stream item runs to the end of the answer.
// decodeCakeData reads one buffer and reports what it finds to the owner's actions.
// decodeCakeChunk takes the answer as it arrives: chunks are kept until the head (count,
// items, the byte stream's own head) is complete, so a head split across chunks is read
// whole; after it every chunk is reported as more of the byte stream.
class DecodeCake {
public:
    static constexpr uint16_t kTypeResponse = 21;
    static constexpr uint16_t kTypeRegionVersions = 25;
    static constexpr uint16_t kTypeRegionVersionsWithSizes = 40;
    static constexpr uint16_t kTypeByteStream = 0x2001;
    static constexpr int kWholeCountryRegionId = -3;
    // A head still incomplete after this many bytes is damaged: it is read as it is.
    static constexpr size_t kMaxHeadBytes = size_t{256} << 10;

    using ResponseAction = std::function<void(uint16_t responseCode)>;
    // Region id as decimal text → version text.
    using RegionVdAction = std::function<void(const std::map<std::string, std::string>&)>;
    // The buffer and the range in it that belongs to the byte stream.
    using ByteStreamAction = std::function<void(std::span<const uint8_t> data, DataRange range)>;

    // The actions are called only while the owner (`delegate`, not kept alive) exists.
    DecodeCake(std::weak_ptr<void> delegate, ResponseAction responseAction);

    void setGetRegionVdAction(RegionVdAction action) { getRegionVdAction = std::move(action); }
    void setByteStreamAction(ByteStreamAction action) { byteStreamAction = std::move(action); }

    // Reads the count and the items from position 0; returns the position after the last item.
    size_t decodeCakeData(std::span<const uint8_t> data);

    void decodeCakeChunk(std::span<const uint8_t> chunk);
    // The answer ended: a head that never completed is read as it is.
    void finishCakeChunks();

    // Primitive readers at curIndex. A read that does not fit gives 0 or nothing; one that
    // starts inside the buffer but runs past it also moves the position to the end.
    uint8_t decodeUint8(std::span<const uint8_t> data);
    uint16_t decodeUint16(std::span<const uint8_t> data);
    uint32_t decodeUint32(std::span<const uint8_t> data);
    std::optional<std::string> decodeString(std::span<const uint8_t> data);
    std::string getRegionVd(std::span<const uint8_t> data);

    void decodeResponseCake(std::span<const uint8_t> data);
    void decodeRegionVdCake(std::span<const uint8_t> data);
    void decodeRegionInfoCake(std::span<const uint8_t> data);
    void decodeByteStream(std::span<const uint8_t> data);
    void decodeCake(std::span<const uint8_t> data, uint16_t type);

    size_t curIndex = 0;
    std::weak_ptr<void> delegate;
    ResponseAction responseAction;
    ByteStreamAction byteStreamAction;
    RegionVdAction getRegionVdAction;

private:
    bool fits(std::span<const uint8_t> data, size_t n);
    void decodeRegionVersions(std::span<const uint8_t> data, bool withSizes);
    template <class F, class... Args>
    void report(const F& action, Args&&... args);

    enum class ChunkState { head, stream, ignoring };
    bool probing_ = false;    // reading only to learn whether the head is complete
    bool ranOut_ = false;     // some read did not fit
    bool streamSeen_ = false;
    size_t needed_ = 0;   // buffer length at which the first short read would succeed
    size_t probeAt_ = 0;  // head length at which to probe again
    ChunkState chunkState_ = ChunkState::head;
    std::vector<uint8_t> pendingHead_;
};
