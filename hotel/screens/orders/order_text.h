// Small text helpers the order screens share.
#pragma once

#include <optional>
#include <string>

namespace OrderText {

inline bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace OrderText
