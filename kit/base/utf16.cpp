/*
 * Decodes UTF-8 one character at a time and counts each character as one or two UTF-16 units, so
 * positions counted in units can be turned into byte offsets and back without building a UTF-16
 * copy. Invalid bytes decode singly as U+FFFD, so every walk moves forward by at least one byte.
 * Searches decode both texts into arrays of characters tagged with their byte and unit positions.
 * Those characters can be case-folded through a C.UTF-8 locale made once for the process, and the
 * arrays are compared character by character.
 */
#include "kit/base/utf16.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace kit {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Walks characters until `stop` says so; returns the byte offset and unit count reached.
template <typename Stop>
void walk(std::string_view s, size_t& byte, size_t& units, Stop stop) {
    // On return, byte and units point at the start of the character that stopped the walk. When
    // nothing stopped it, they hold s.size() and the total unit count. stop sees each position
    // before that character is counted.
    byte = 0;
    units = 0;
    while (byte < s.size()) {
        Utf8Char c = decodeUtf8(s, byte);
        if (stop(byte, units, c)) return;
        byte += c.bytes;
        units += c.utf16Units();
    }
}

locale_t utf8Locale() {
    // Made on first call and shared by all threads; it is locale_t(0) when the system has no
    // C.UTF-8, and foldCase then folds only ASCII.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return loc;
}

struct FoldedChar {
    char32_t folded;
    size_t byte;
    size_t unit;
};

std::vector<FoldedChar> decodeAll(std::string_view s, bool fold) {
    std::vector<FoldedChar> out;
    // There is at most one character per byte, plus the end marker.
    out.reserve(s.size());
    size_t byte = 0, unit = 0;
    while (byte < s.size()) {
        Utf8Char c = decodeUtf8(s, byte);
        out.push_back({fold ? foldCase(c.codePoint) : c.codePoint, byte, unit});
        byte += c.bytes;
        unit += c.utf16Units();
    }
    out.push_back({0, byte, unit});  // end marker: gives the end position of a match
    return out;
}

Range find(std::string_view haystack, std::string_view needle, size_t from, bool fold) {
    if (needle.empty()) return {};
    std::vector<FoldedChar> h = decodeAll(haystack, fold);
    std::vector<FoldedChar> n = decodeAll(needle, fold);
    // The counts leave out the end markers.
    size_t hn = h.size() - 1, nn = n.size() - 1;
    if (nn > hn) return {};
    // Starts are whole characters, and a start whose unit lies before from is skipped. For a,
    // U+1F600, b with from 2, U+1F600 (unit 1) is skipped and the search begins at b (unit 3).
    for (size_t i = 0; i + nn <= hn; ++i) {
        if (h[i].unit < from) continue;
        size_t k = 0;
        while (k < nn && h[i + k].folded == n[k].folded) ++k;
        // The length comes from the haystack positions, so it counts the units of the text found.
        if (k == nn) return {h[i].unit, h[i + nn].unit - h[i].unit};
    }
    return {};
}

}  // namespace

Utf8Char decodeUtf8(std::string_view s, size_t i) {
    // Past the end gives a character of zero bytes.
    if (i >= s.size()) return {0, 0};
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    size_t need;
    char32_t cp, min;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 to FF only values
    // above U+10FFFF. So they, like stray continuation bytes 80 to BF, take the replacement
    // branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // Fewer than need bytes follow the lead, so the truncated tail becomes one U+FFFD per byte as
    // decoding resumes at the next byte.
    if (s.size() - i <= need) return {kReplacement, 1};
    for (size_t k = 1; k <= need; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(b)) return {kReplacement, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms such as E0 80 80 (value 0, below min 0x800), values above U+10FFFF
    // from F4, and surrogates encoded after ED A0 to ED BF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1};
    return {cp, need + 1};
}

void appendUtf8(std::string& out, char32_t c) {
    // Invalid values are swapped first, so the four-byte branch only sees values up to 0x10FFFF
    // and its lead byte stays at F4 or below.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

size_t utf16Length(std::string_view s) {
    size_t byte, units;
    walk(s, byte, units, [](size_t, size_t, const Utf8Char&) { return false; });
    return units;
}

size_t utf16ByteOffset(std::string_view s, size_t unitIndex) {
    size_t byte, units;
    // Stops at the first character whose units reach past unitIndex. For a, U+1F600, b: index 2
    // stops at U+1F600 (units 1 and 2) and gives byte 1, and index 3 gives byte 5.
    walk(s, byte, units, [&](size_t, size_t u, const Utf8Char& c) {
        return u + c.utf16Units() > unitIndex;
    });
    return byte;
}

size_t utf16UnitIndex(std::string_view s, size_t byteOffset) {
    size_t byte, units;
    // Stops at the character whose bytes cover byteOffset. For a, U+1F600, b: offsets 1 to 4 all
    // give unit 1, and offset 5 gives 3.
    walk(s, byte, units, [&](size_t b, size_t, const Utf8Char& c) {
        return b + c.bytes > byteOffset;
    });
    return units;
}

std::string utf16Substring(std::string_view s, size_t location, size_t length) {
    size_t begin = utf16ByteOffset(s, location);
    // Keeps location + length from overflowing, so a length of SIZE_MAX reaches the end of the
    // text.
    size_t endUnit = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    size_t end = utf16ByteOffset(s, endUnit);
    // With location 1 and length 1 over a, U+1F600, b, the end falls inside the pair. Both ends
    // then move back to byte 1, and the result is empty.
    if (end <= begin) return {};
    return std::string(s.substr(begin, end - begin));
}

std::string utf16Substring(std::string_view s, Range r) {
    if (!r.found()) return {};
    return utf16Substring(s, r.location, r.length);
}

std::string utf16Prefix(std::string_view s, size_t units) {
    return std::string(s.substr(0, utf16ByteOffset(s, units)));
}

std::string utf16SuffixFrom(std::string_view s, size_t location) {
    return std::string(s.substr(utf16ByteOffset(s, location)));
}

char16_t utf16UnitAt(std::string_view s, size_t unitIndex) {
    size_t byte, units;
    walk(s, byte, units, [&](size_t, size_t u, const Utf8Char& c) {
        return u + c.utf16Units() > unitIndex;
    });
    // An index past the end, or an empty text, leaves the walk at s.size().
    if (byte >= s.size()) return 0;
    Utf8Char c = decodeUtf8(s, byte);
    if (c.codePoint < 0x10000) return static_cast<char16_t>(c.codePoint);
    char32_t v = c.codePoint - 0x10000;
    // units is the first unit of the character, so an index equal to it asks for the high
    // surrogate and the next index asks for the low one.
    return unitIndex == units ? static_cast<char16_t>(0xD800 + (v >> 10))
                              : static_cast<char16_t>(0xDC00 + (v & 0x3FF));
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    // Each UTF-8 byte yields at most one unit, so this reservation is never exceeded.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        Utf8Char c = decodeUtf8(s, i);
        i += c.bytes;
        if (c.codePoint < 0x10000) {
            out += static_cast<char16_t>(c.codePoint);
        } else {
            char32_t v = c.codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        // Only a high surrogate followed by a low one is combined. A low one first, or a high one
        // at the end, goes alone to appendUtf8.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, u);  // a lone surrogate is replaced there
    }
    return out;
}

char32_t foldCase(char32_t c) {
    // ASCII folds without the locale, so plain text compares the same even when C.UTF-8 is
    // missing.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    locale_t loc = utf8Locale();
    // Without the locale, non-ASCII characters stay as they are and must match exactly.
    if (loc == locale_t(0)) return c;
    // Upper then lower joins the forms that lower alone keeps apart (final sigma, the Kelvin sign).
    auto up = towupper_l(static_cast<wint_t>(c), loc);
    return static_cast<char32_t>(towlower_l(up, loc));
}

Range utf16Find(std::string_view haystack, std::string_view needle, size_t from) {
    return find(haystack, needle, from, false);
}

Range utf16FindCaseInsensitive(std::string_view haystack, std::string_view needle, size_t from) {
    return find(haystack, needle, from, true);
}

bool equalsCaseInsensitive(std::string_view a, std::string_view b) {
    // Walks both texts together, one character from each, so texts of different byte lengths are
    // equal when each pair of characters folds alike. Both texts must run out at the same time.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        Utf8Char ca = decodeUtf8(a, i), cb = decodeUtf8(b, j);
        if (foldCase(ca.codePoint) != foldCase(cb.codePoint)) return false;
        i += ca.bytes;
        j += cb.bytes;
    }
    return i == a.size() && j == b.size();
}

std::string trimSpacesAndTabs(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const size_t start = text.find_first_not_of(blanks);
    // An empty or all-blank text gives an empty string. Otherwise find_last_not_of is sure to find
    // a character at or after start.
    if (start == std::string_view::npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(blanks) - start + 1));
}

}  // namespace kit
