// Stand-in for kit/base's UTF-16 helpers (same names), used by text layout until those land.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit::utf16_local {

struct Range {
    static constexpr size_t notFound = SIZE_MAX;
    size_t location = notFound;
    size_t length = 0;
    bool found() const { return location != notFound; }
    size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// A malformed byte reads as U+FFFD of length 1, so walking never stalls or reads past the end.
struct Utf8Char {
    char32_t codePoint = 0;
    size_t bytes = 0;
    size_t utf16Units() const { return codePoint >= 0x10000 ? 2 : 1; }
};

inline Utf8Char decodeUtf8(std::string_view s, size_t i) {
    if (i >= s.size()) return {0, 0};
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) return {b0, 1};
    size_t n = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 && b0 < 0xF0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return {0xFFFD, 1};
    char32_t cp = b0 & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, n};
}

inline size_t utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        Utf8Char c = decodeUtf8(s, i);
        units += c.utf16Units();
        i += c.bytes;
    }
    return units;
}

inline size_t utf16ByteOffset(std::string_view s, size_t unitIndex) {
    size_t units = 0, i = 0;
    while (i < s.size()) {
        Utf8Char c = decodeUtf8(s, i);
        if (units + c.utf16Units() > unitIndex) return i;
        units += c.utf16Units();
        i += c.bytes;
    }
    return s.size();
}

inline size_t utf16UnitIndex(std::string_view s, size_t byteOffset) {
    size_t units = 0, i = 0;
    while (i < s.size()) {
        Utf8Char c = decodeUtf8(s, i);
        if (i + c.bytes > byteOffset) break;
        units += c.utf16Units();
        i += c.bytes;
    }
    return units;
}

}  // namespace kit::utf16_local
