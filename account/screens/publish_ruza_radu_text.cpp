/*
 * Works on UTF-8 one code point at a time through kit::decodeUtf8. Each scan stops where
 * decodeUtf8 reports zero bytes, so broken input ends the scan. trimmed drops white space at both
 * ends, withoutLastCharacter drops the last code point, and formatCount fills only the first %d.
 */
#include "account/screens/publish_ruza_radu_text.h"

#include "kit/base/utf16.h"

namespace publish_text {

namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

std::string trimmed(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        kit::Utf8Char c = kit::decodeUtf8(text, begin);
        if (c.bytes == 0 || !isSpace(c.codePoint)) break;
        begin += c.bytes;
    }
    // lastKept sits just after the last non-space, so "  ab  " keeps "ab" and all-space text gives
    // "".
    size_t end = begin, lastKept = begin;
    while (end < text.size()) {
        kit::Utf8Char c = kit::decodeUtf8(text, end);
        if (c.bytes == 0) break;
        end += c.bytes;
        if (!isSpace(c.codePoint)) lastKept = end;
    }
    return std::string(text.substr(begin, lastKept - begin));
}

std::string withoutLastCharacter(std::string_view text) {
    size_t start = 0, last = 0;
    while (start < text.size()) {
        kit::Utf8Char c = kit::decodeUtf8(text, start);
        if (c.bytes == 0) break;
        // last stays 0 for empty text. For "a" followed by one three-byte character it ends at 1,
        // giving "a".
        last = start;
        start += c.bytes;
    }
    return std::string(text.substr(0, last));
}

std::string formatCount(const std::string& format, int count) {
    std::string out = format;
    size_t at = out.find("%d");
    if (at == std::string::npos) return out;
    return out.replace(at, 2, std::to_string(count));
}

}  // namespace publish_text
