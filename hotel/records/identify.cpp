/*
 * Checks an 18-character identity number: the seventeen digits are weighted and summed, and the
 * sum modulo 11 selects the expected check character from kCheck.
 */
#include "hotel/records/identify.h"

namespace {

bool isAsciiDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool Identify::verify(const std::optional<std::string>& text) {
    if (!text) return false;
    const std::string& s = *text;
    // Only ASCII counts, so a length of 18 bytes is 18 characters here.
    if (s.size() != 18) return false;
    for (size_t i = 0; i < 17; ++i)
        if (!isAsciiDigit(s[i])) return false;
    const char last = s[17];
    if (!isAsciiDigit(last) && last != 'X' && last != 'x') return false;
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (s[i] - '0') * kWeights[i];
    static constexpr char kCheck[] = "10X98765432";
    // A lowercase x is accepted by comparing its uppercase form with the table.
    const char upper = last == 'x' ? 'X' : last;
    return upper == kCheck[sum % 11];
}
