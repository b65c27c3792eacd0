// Text lengths, cuts and searches counted in UTF-16 units over UTF-8 strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// Positions of text counted in UTF-16 units, as screens and server fields count characters.
struct Range {
    static constexpr size_t notFound = SIZE_MAX;

    size_t location = notFound;
    size_t length = 0;

    bool found() const { return location != notFound; }
    size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// One decoded character of a UTF-8 text. Bytes that do not form a valid sequence (stray
// continuation bytes, overlong forms, encoded surrogates, truncated tails) decode one at a
// time as U+FFFD, so every byte belongs to exactly one character and nothing is skipped.
struct Utf8Char {
    char32_t codePoint = 0;
    size_t bytes = 0;  // 1..4, 0 only at the end of the text

    size_t utf16Units() const { return codePoint >= 0x10000 ? 2 : 1; }
};

Utf8Char decodeUtf8(std::string_view s, size_t byteOffset);
void appendUtf8(std::string& out, char32_t codePoint);

size_t utf16Length(std::string_view s);

// Byte offset of the character that holds the unit index. An index inside a surrogate pair
// moves back to the start of that character; an index past the end gives s.size().
size_t utf16ByteOffset(std::string_view s, size_t unitIndex);
// Units before the character that holds the byte offset (offsets inside a UTF-8 sequence
// count from that character's start); past the end gives the whole length.
size_t utf16UnitIndex(std::string_view s, size_t byteOffset);

// Cuts by UTF-16 units. Both boundaries move back to a character start, so a character is
// never split; parts of the range beyond the end are dropped.
std::string utf16Substring(std::string_view s, size_t location, size_t length);
std::string utf16Substring(std::string_view s, Range r);
std::string utf16Prefix(std::string_view s, size_t units);
std::string utf16SuffixFrom(std::string_view s, size_t location);

// The UTF-16 unit at the index (the high or low half of a pair), 0 past the end.
char16_t utf16UnitAt(std::string_view s, size_t unitIndex);

std::u16string toUtf16(std::string_view s);
std::string fromUtf16(std::u16string_view s);  // unpaired surrogates become U+FFFD

// Simple (one-to-one) Unicode case folding of one character, used for comparisons.
char32_t foldCase(char32_t c);

// First occurrence of needle at or after the unit index `from`; Range() when absent or when
// needle is empty.
Range utf16Find(std::string_view haystack, std::string_view needle, size_t from = 0);
Range utf16FindCaseInsensitive(std::string_view haystack, std::string_view needle,
                               size_t from = 0);
bool equalsCaseInsensitive(std::string_view a, std::string_view b);

// The text without the spaces and tabs at either end, as typed words are taken.
std::string trimSpacesAndTabs(std::string_view text);

}  // namespace kit
