// Text helpers of the review form: trimming, cutting whole characters, the counter's number.
#pragma once

#include <string>
#include <string_view>

namespace publish_text {

// Without white space and line breaks at either end (ASCII and the Unicode spaces).
std::string trimmed(std::string_view text);
// Without its last whole character (a pair of UTF-16 units or a UTF-8 sequence goes at once).
std::string withoutLastCharacter(std::string_view text);
// The language text with its first "%d" replaced by the number.
std::string formatCount(const std::string& format, int count);

}  // namespace publish_text
