#include "protocol/decode_xobject.h"

#include <bit>
#include <cstring>
#include <limits>

#include "protocol/xobject_arena.h"

namespace {

// Offsets and ranges are 32-bit in the decoded tree.
bool fitsRanges(std::span<const uint8_t> data) {
    return data.size() <= std::numeric_limits<uint32_t>::max();
}

// Reads a length and checks that that many bytes follow. Empty or overlong runs are absent:
// the length is consumed, the bytes are not.
bool takeRun(XobjectCursor& cursor, const uint8_t*& start, size_t& length) {
    const int32_t n = DecodeXobject::decodeCount(cursor);
    if (cursor.failed || n <= 0 || static_cast<size_t>(n) > cursor.remaining()) return false;
    start = cursor.data.data() + cursor.offset;
    length = static_cast<size_t>(n);
    return true;
}

// Entering an array or map body; false when the tree would nest deeper than allowed.
bool enter(XobjectCursor& cursor) {
    if (++cursor.depth > XobjectCursor::kMaxDepth) {
        cursor.failed = true;
        return false;
    }
    return true;
}

// Claims room for n more values or pairs; false when the decode would grow too big.
bool spend(XobjectCursor& cursor, size_t n) {
    if (n > XobjectCursor::kMaxValues - cursor.values) {
        cursor.failed = true;
        return false;
    }
    cursor.values += n;
    return true;
}

}  // namespace

std::shared_ptr<Xobject> DecodeXobject::getXobjectWithData(std::span<const uint8_t> data) {
    if (!fitsRanges(data)) return nullptr;
    XobjectArenaUse arena;
    XobjectCursor cursor{data};
    cursor.arena = arena.arena;
    std::shared_ptr<Xobject> object = Xobject::getXobjectWithData(cursor);
    return cursor.failed ? nullptr : object;
}

std::shared_ptr<Xmap> DecodeXobject::getXmapWithData(std::span<const uint8_t> data) {
    if (!fitsRanges(data)) return nullptr;
    XobjectArenaUse arena;
    XobjectCursor cursor{data};
    cursor.arena = arena.arena;
    std::shared_ptr<Xmap> map = Xobject::getXmapWithData(cursor);
    return cursor.failed ? nullptr : map;
}

std::optional<std::string_view> DecodeXobject::decodeVarString(XobjectCursor& cursor) {
    const uint8_t* start = nullptr;
    size_t length = 0;
    if (!takeRun(cursor, start, length)) return std::nullopt;
    cursor.offset += length;  // skipped even when the bytes are not text
    if (!isValidUtf8(start, length)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(start), length);
}

std::optional<std::vector<uint8_t>> DecodeXobject::decodeBinaryData(XobjectCursor& cursor) {
    const uint8_t* start = nullptr;
    size_t length = 0;
    if (!takeRun(cursor, start, length)) return std::nullopt;
    cursor.offset += length;
    return std::vector<uint8_t>(start, start + length);
}

double DecodeXobject::decodeXdouble(XobjectCursor& cursor) {
    if (cursor.remaining() < 8) {
        cursor.failed = true;
        return 0;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | cursor.data[cursor.offset + i];
    cursor.offset += 8;
    return std::bit_cast<double>(bits);
}

std::optional<std::vector<std::shared_ptr<Xobject>>> DecodeXobject::decodeArrayData(
    XobjectCursor& cursor, uint8_t& elementType) {
    const int32_t count = decodeCount(cursor);
    if (cursor.failed || count < 1) return std::nullopt;
    elementType = decodeByte(cursor);
    if (cursor.failed) return std::nullopt;
    std::vector<std::shared_ptr<Xobject>> elements;
    // No length says how far an unknown kind runs, so nothing more can be read.
    if (!Xobject::isKnownTag(elementType)) return elements;
    // Every element body takes at least one byte: a larger count cannot be satisfied, and
    // checking first keeps the reservation bounded by the buffer.
    if (static_cast<size_t>(count) > cursor.remaining() || !enter(cursor) ||
        !spend(cursor, static_cast<size_t>(count))) {
        cursor.failed = true;
        return std::nullopt;
    }
    elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<Xobject> element = Xobject::createXobjectWithType(elementType, cursor);
        element->decodeWithData(cursor);
        if (cursor.failed) return std::nullopt;
        elements.push_back(std::move(element));
    }
    --cursor.depth;
    return elements;
}

std::shared_ptr<Xobject> DecodeXobject::decodeKeyValuePairData(XobjectCursor& cursor,
                                                              uint8_t& key) {
    key = decodeByte(cursor);
    if (cursor.failed) return nullptr;
    return Xobject::getXobjectWithData(cursor);
}

std::optional<std::vector<XkeyValuePair>> DecodeXobject::decodeMapData(XobjectCursor& cursor) {
    const int32_t count = decodeCount(cursor);
    if (cursor.failed || count < 1) return std::nullopt;
    // Every pair takes at least its key byte.
    // Each pair is counted once more for its value when that value is read.
    if (static_cast<size_t>(count) > cursor.remaining() || !enter(cursor) ||
        !spend(cursor, static_cast<size_t>(count))) {
        cursor.failed = true;
        return std::nullopt;
    }
    std::vector<XkeyValuePair> pairs;
    pairs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        XkeyValuePair pair;
        pair.xObject = decodeKeyValuePairData(cursor, pair.key);
        if (cursor.failed) return std::nullopt;
        pairs.push_back(std::move(pair));
    }
    --cursor.depth;
    return pairs;
}

bool isValidUtf8(const uint8_t* s, size_t length) {
    size_t i = 0;
    while (i < length) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= length) {
            uint64_t block;
            std::memcpy(&block, s + i, 8);
            if (block & 0x8080808080808080ULL) break;
            i += 8;
        }
        // Runs of three-byte characters (most Chinese text), two per 64-bit load while neither
        // lead byte is one of the two that narrow the second byte's range (E0, ED).
        while (i + 8 <= length) {
            uint64_t block;
            std::memcpy(&block, s + i, 8);
            if constexpr (std::endian::native == std::endian::big) block = __builtin_bswap64(block);
            // Bytes 0 and 3 lead bytes 1110xxxx, bytes 1, 2, 4 and 5 continuations 10xxxxxx.
            if ((block & 0x0000C0C0F0C0C0F0ULL) != 0x00008080E08080E0ULL) break;
            const uint8_t a = s[i], b = s[i + 3];
            if (a == 0xE0 || a == 0xED || b == 0xE0 || b == 0xED) break;
            i += 6;
        }
        while (i + 3 <= length && (s[i] & 0xF0) == 0xE0) {
            const uint32_t w = uint32_t{s[i]} << 16 | uint32_t{s[i + 1]} << 8 | s[i + 2];
            if ((w & 0xC0C0) != 0x8080) return false;
            const uint32_t cp = (w >> 4 & 0xF000) | (w >> 2 & 0x0FC0) | (w & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, surrogate
            i += 3;
        }
        if (i >= length) break;
        const uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) lo = 0xA0;  // overlong
            if (b == 0xED) hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) lo = 0x90;  // overlong
            if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (length - i <= extra) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (size_t k = 2; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}
