// Language texts used as formats: filled only when their specifiers are exactly the ones asked for.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace LanguageFormat {

// One value for a specifier: int32_t for "%d", int64_t for "%lld", double for "%f" (an optional
// precision such as "%.1f" is allowed), std::string for "%@".
using Argument = std::variant<int32_t, int64_t, double, std::string>;

// The text with its specifiers replaced by the arguments in order. The text must hold exactly
// one specifier per argument, each of the argument's kind ("%%" is a percent sign); any other
// text is given back as it stands. Nothing here reaches printf with a text from outside.
std::string format(std::string_view text, std::initializer_list<Argument> arguments);

// The context's language text under the key used as a format; the key itself when missing.
std::string formatLanguageText(const std::string& key, std::initializer_list<Argument> arguments);

}  // namespace LanguageFormat

namespace LanguageFormat {

// Fills each "%@" of the text with the next value, in order; "%@" beyond the values become
// empty and every other "%" sequence stays as it stands. The text never drives a printf.
std::string fillObjectPlaceholders(std::string_view text, const std::vector<std::string>& values);

}  // namespace LanguageFormat
