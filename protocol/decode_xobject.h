// Entry points and primitive readers for decoding server answers into Xobject trees.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/xobject.h"

class DecodeXobject {
public:
    // One tagged value from offset 0; nothing for an unknown tag or damaged bytes.
    static std::shared_ptr<Xobject> getXobjectWithData(std::span<const uint8_t> data);
    // One map body without its tag from offset 0 (the bytes of a stored map's dataRange).
    static std::shared_ptr<Xmap> getXmapWithData(std::span<const uint8_t> data);

    // Primitive readers: each advances the cursor past what it consumed. A read past the end
    // consumes nothing, sets cursor.failed and gives 0 or nothing.
    static uint8_t decodeByte(XobjectCursor& cursor) {
        if (cursor.offset >= cursor.data.size()) {
            cursor.failed = true;
            return 0;
        }
        return cursor.data[cursor.offset++];
    }
    static int64_t decodeVarint(XobjectCursor& cursor) {
        const uint8_t* p = cursor.data.data();
        size_t i = cursor.offset;
        const size_t end = cursor.data.size();
        if (i >= end) {
            cursor.failed = true;
            return 0;
        }
        uint8_t b = p[i++];
        // First group: 7-bit two's complement, sign-extended.
        uint64_t value = (b & 0x40) ? (~uint64_t{0x3F} | (b & 0x3F)) : (b & 0x3F);
        while (b & 0x80) {
            if (i >= end) {
                cursor.failed = true;
                return 0;
            }
            b = p[i++];
            value = (value << 7) | (b & 0x7F);  // high bits fall off: only the low 64 are kept
        }
        cursor.offset = i;
        return static_cast<int64_t>(value);
    }
    // Lengths and counts are varints taken as signed 32-bit numbers.
    static int32_t decodeCount(XobjectCursor& cursor) {
        return static_cast<int32_t>(static_cast<uint32_t>(decodeVarint(cursor)));
    }
    // A text's bytes in the cursor's buffer.
    static std::optional<std::string_view> decodeVarString(XobjectCursor& cursor);
    static std::optional<std::vector<uint8_t>> decodeBinaryData(XobjectCursor& cursor);
    static double decodeXdouble(XobjectCursor& cursor);
    static std::optional<std::vector<std::shared_ptr<Xobject>>> decodeArrayData(
        XobjectCursor& cursor, uint8_t& elementType);
    static std::shared_ptr<Xobject> decodeKeyValuePairData(XobjectCursor& cursor, uint8_t& key);
    static std::optional<std::vector<XkeyValuePair>> decodeMapData(XobjectCursor& cursor);
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(const uint8_t* bytes, size_t length);
