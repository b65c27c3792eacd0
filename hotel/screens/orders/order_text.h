// Small text helpers the order screens share.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace OrderText {

inline bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Telephone numbers separated by "|" or "/".
inline std::vector<std::string> phoneNumbers(std::string text) {
    for (char& ch : text)
        if (ch == '|') ch = '/';
    std::vector<std::string> numbers;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        numbers.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return numbers;
}

}  // namespace OrderText
