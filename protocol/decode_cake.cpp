/*
 * Reads the download server's cake container: a 16-bit item count, then typed items read
 * big-endian from the shared position curIndex. Short reads never throw. Instead, ranOut_ and
 * needed_ record that bytes were missing and how many would have sufficed. decodeCakeChunk buffers
 * arriving chunks and decodes the buffer silently (probing_) until a complete head is seen. It
 * then decodes once more with reporting, or does so at finishCakeChunks or kMaxHeadBytes. After
 * that it either forwards every chunk as stream bytes or drops them.
 */
#include "protocol/decode_cake.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "protocol/decode_xobject.h"

DecodeCake::DecodeCake(std::weak_ptr<void> owner, ResponseAction action)
    : delegate(std::move(owner)), responseAction(std::move(action)) {}

template <class F, class... Args>
void DecodeCake::report(const F& action, Args&&... args) {
    // Actions are not called during a probe decode or when unset.
    if (probing_ || !action) return;
    std::shared_ptr<void> owner = delegate.lock();  // kept alive for the call
    if (!owner) return;
    action(std::forward<Args>(args)...);
}

// On failure, needed_ keeps the largest length that would succeed: size 10, curIndex 8 and n 4
// give needed_ 12 and move curIndex to 10. Checking curIndex <= size first keeps size - curIndex
// from wrapping.
bool DecodeCake::fits(std::span<const uint8_t> data, size_t n) {
    if (curIndex <= data.size() && n <= data.size() - curIndex) return true;
    ranOut_ = true;
    needed_ = std::max(needed_, curIndex + n);
    if (curIndex < data.size()) curIndex = data.size();
    return false;
}

uint8_t DecodeCake::decodeUint8(std::span<const uint8_t> data) {
    if (!fits(data, 1)) return 0;
    return data[curIndex++];
}

uint16_t DecodeCake::decodeUint16(std::span<const uint8_t> data) {
    if (!fits(data, 2)) return 0;
    // Bytes 0x01 0x02 give 258.
    const uint16_t v = static_cast<uint16_t>((data[curIndex] << 8) | data[curIndex + 1]);
    curIndex += 2;
    return v;
}

uint32_t DecodeCake::decodeUint32(std::span<const uint8_t> data) {
    if (!fits(data, 4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | data[curIndex + i];
    curIndex += 4;
    return v;
}

std::optional<std::string> DecodeCake::decodeString(std::span<const uint8_t> data) {
    const bool wasShort = ranOut_;
    // ranOut_ is cleared so the next check sees only this length read, then ORed back so an
    // earlier short read is not forgotten.
    ranOut_ = false;
    const uint16_t n = decodeUint16(data);
    const bool lengthRead = !ranOut_;
    ranOut_ = ranOut_ || wasShort;
    // A zero length yields nothing but still consumes its two bytes.
    if (!lengthRead || n == 0 || !fits(data, n)) return std::nullopt;
    const uint8_t* start = data.data() + curIndex;
    curIndex += n;
    // The text ends at its first zero byte, if any.
    const void* zero = std::memchr(start, 0, n);
    // curIndex has already moved past all n bytes: n 5 over "ab", a zero byte, and "cd" gives
    // "ab".
    const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - start) : n;
    if (!isValidUtf8(start, length)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(start), length);
}

std::string DecodeCake::getRegionVd(std::span<const uint8_t> data) {
    if (!fits(data, 6)) return {};
    const uint8_t* p = data.data() + curIndex;
    curIndex += 6;
    // Five numbers, the middle one 16-bit: bytes 1, 2, 0x01, 0x00, 3, 4 give "1.2.256.3.4".
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." +
           std::to_string((p[2] << 8) | p[3]) + "." + std::to_string(p[4]) + "." +
           std::to_string(p[5]);
}

void DecodeCake::decodeResponseCake(std::span<const uint8_t> data) {
    const bool wasShort = ranOut_;
    ranOut_ = false;
    decodeUint16(data);  // not used
    const uint16_t code = decodeUint16(data);
    // A code made up from missing bytes would be taken for the server's status.
    if (!ranOut_) report(responseAction, code);
    ranOut_ = ranOut_ || wasShort;
    decodeString(data);  // read and dropped
}

void DecodeCake::decodeRegionVersions(std::span<const uint8_t> data, bool withSizes) {
    const bool wasShort = ranOut_;
    ranOut_ = false;
    decodeUint16(data);  // not used
    const uint16_t count = decodeUint16(data);
    if (withSizes) decodeUint16(data);  // not used
    const bool headRead = !ranOut_;
    ranOut_ = ranOut_ || wasShort;
    // With a cut head the count is unknown, so nothing is reported.
    if (!headRead) return;
    std::map<std::string, std::string> versions;
    // Two id bytes and six version bytes, plus a four-byte size when withSizes is set.
    const size_t entryBytes = withSizes ? 12 : 8;
    for (uint16_t i = 0; i < count; ++i) {
        // A cut entry ends the item; the entries before it still count.
        if (!fits(data, entryBytes)) break;
        const uint16_t id = decodeUint16(data);
        std::string version = getRegionVd(data);
        if (withSizes) {
            // The size is read as signed and appended, as in "1.2.256.3.4&100".
            version += "&" + std::to_string(static_cast<int32_t>(decodeUint32(data)));
        }
        const int regionId = id == 0xFFFD ? kWholeCountryRegionId : id;
        versions[std::to_string(regionId)] = std::move(version);
    }
    // The map is reported even when empty or cut short.
    report(getRegionVdAction, versions);
}

void DecodeCake::decodeRegionVdCake(std::span<const uint8_t> data) {
    decodeRegionVersions(data, false);
}

void DecodeCake::decodeRegionInfoCake(std::span<const uint8_t> data) {
    decodeRegionVersions(data, true);
}

void DecodeCake::decodeByteStream(std::span<const uint8_t> data) {
    // If these four bytes are cut short, start equals the buffer size and the reported range is
    // empty.
    decodeUint32(data);  // not used
    streamSeen_ = true;
    const size_t start = std::min(curIndex, data.size());
    report(byteStreamAction, data,
           DataRange{static_cast<uint32_t>(start), static_cast<uint32_t>(data.size() - start)});
    // The stream claims the rest of the buffer, so the item count is not applied after it.
    curIndex = data.size();
}

void DecodeCake::decodeCake(std::span<const uint8_t> data, uint16_t type) {
    switch (type) {
        case kTypeResponse: decodeResponseCake(data); break;
        case kTypeRegionVersions: decodeRegionVdCake(data); break;
        case kTypeRegionVersionsWithSizes: decodeRegionInfoCake(data); break;
        case kTypeByteStream: decodeByteStream(data); break;
        default: {
            // An unknown type is skipped by its 16-bit length; a length past the end moves
            // curIndex to the end.
            const uint16_t length = decodeUint16(data);
            if (fits(data, length)) curIndex += length;
        }
    }
}

size_t DecodeCake::decodeCakeData(std::span<const uint8_t> data) {
    // Ranges are 32-bit; nothing near that size is ever one answer.
    if (data.size() > UINT32_MAX) data = data.first(UINT32_MAX);
    // Each call starts fresh, so one decoder can be reused for many buffers and probes.
    curIndex = 0;
    ranOut_ = false;
    streamSeen_ = false;
    needed_ = 0;
    const uint16_t count = decodeUint16(data);
    for (uint16_t i = 0; i < count; ++i) {
        // Items counted beyond the end would all be empty.
        if (curIndex >= data.size()) {
            ranOut_ = true;
            // Two more bytes would be needed for the next item's type.
            needed_ = std::max(needed_, curIndex + 2);
            break;
        }
        decodeCake(data, decodeUint16(data));
        if (streamSeen_) break;  // the stream runs to the end: nothing can follow it
    }
    return curIndex;
}

void DecodeCake::decodeCakeChunk(std::span<const uint8_t> chunk) {
    if (chunk.empty()) return;
    switch (chunkState_) {
        case ChunkState::stream:
            // Once the head is done, each chunk is all stream bytes.
            report(byteStreamAction, chunk, DataRange{0, static_cast<uint32_t>(chunk.size())});
            return;
        case ChunkState::ignoring: return;
        case ChunkState::head: break;
    }
    pendingHead_.insert(pendingHead_.end(), chunk.begin(), chunk.end());
    const size_t size = pendingHead_.size();
    // A head this large is decoded as it stands, with reporting.
    if (size >= kMaxHeadBytes) return finishCakeChunks();
    // Decoding is skipped until the buffer reaches the length at which the last probe's short read
    // could succeed.
    if (size < probeAt_) return;
    probing_ = true;
    decodeCakeData(pendingHead_);
    probing_ = false;
    // The head is complete, so it is decoded once more with reporting, including any stream bytes
    // that followed it in the buffer.
    if (!ranOut_) return finishCakeChunks();
    // Probe again once the missing read can succeed and the head has grown by half, so a head
    // trickling in byte by byte costs linear time, not quadratic.
    probeAt_ = std::max(needed_, size + size / 2);
}

void DecodeCake::finishCakeChunks() {
    // Does nothing once the head has been handled or when nothing has arrived, so calling it again
    // at the end of the answer changes nothing.
    if (chunkState_ != ChunkState::head || pendingHead_.empty()) return;
    std::vector<uint8_t> head = std::move(pendingHead_);
    // A moved-from vector is left in an unspecified state, so the buffer is cleared explicitly
    // before any later use.
    pendingHead_.clear();
    decodeCakeData(head);
    // Without a byte stream in the head, later chunks have nowhere to go and are dropped.
    chunkState_ = streamSeen_ ? ChunkState::stream : ChunkState::ignoring;
}
