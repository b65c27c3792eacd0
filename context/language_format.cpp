/*
 * Fills language texts used as formats without handing them to printf. format() walks the text
 * itself, matches each specifier found by readSpecifier against the kind of the next argument, and
 * gives the whole text back unfilled on any mismatch. Only doubles go through snprintf, and always
 * with the fixed "%.*f" format. fillObjectPlaceholders is a looser filler that handles "%@" alone
 * and never refuses.
 */
#include "context/language_format.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "context/auxiliary_func_alerts.h"

namespace LanguageFormat {

namespace {

// Renders a double with the given number of decimals. When snprintf fails, or the result would not
// fit the 64-byte buffer (1e300 with 2 decimals, for example), std::to_string's six-decimal form
// is used instead.
std::string numberText(double value, int precision) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return std::to_string(value);
    return buffer;
}

// The specifier at `text[at]` (just after "%"): how many bytes it takes and the argument index
// kind it wants (the variant index), or nothing when it is not one we fill.
struct Specifier {
    size_t length = 0;
    size_t kind = 0;
    // The precision is used by "%f" only; it is six when the text gives none.
    int precision = 6;
};

// Examples: "%d" gives length 1 and kind 0, "%.1f" gives length 3, kind 2 and precision 1, and
// "%0.2f" gives length 4, kind 2 and precision 2.
std::optional<Specifier> readSpecifier(std::string_view text, size_t at) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with("d")) return Specifier{1, 0};
    if (rest.starts_with("lld")) return Specifier{3, 1};
    if (rest.starts_with("@")) return Specifier{1, 3};
    // [0][.digits]f
    size_t i = 0;
    if (i < rest.size() && rest[i] == '0') ++i;
    int precision = 6;
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        size_t start = i;
        // At most two precision digits are read. "%.12f" gives 12, while "%.123f" stops at the
        // '3', which is not 'f', so the specifier is refused.
        int value = 0;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && i - start < 2) value = value * 10 + (rest[i++] - '0');
        // A dot with no digit after it ("%.f") is refused.
        if (i == start) return std::nullopt;
        precision = value;
    }
    if (i < rest.size() && rest[i] == 'f' && (i == 0 || rest[0] == '.' || rest[1] == '.'))
        return Specifier{i + 1, 2, precision};
    return std::nullopt;
}

}  // namespace

// The arguments are kept as pointers so that each specifier can take the next one by index; `used`
// counts those already consumed.
std::string format(std::string_view text, std::initializer_list<Argument> arguments) {
    std::vector<const Argument*> args;
    for (const Argument& a : arguments) args.push_back(&a);
    std::string out;
    out.reserve(text.size() + 16);
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        auto spec = readSpecifier(text, i + 1);
        // Any of these ends the fill: a trailing "%", an unknown specifier, too few arguments, or
        // an argument of the wrong kind. For example, format("%d km", {5.5}) gives "%d km" back,
        // since a double has index 2 and "%d" wants 0.
        if (!spec || used >= args.size() || args[used]->index() != spec->kind) return std::string(text);
        const Argument& a = *args[used++];
        switch (spec->kind) {
            case 0: out += std::to_string(std::get<int32_t>(a)); break;
            case 1: out += std::to_string(std::get<int64_t>(a)); break;
            case 2: out += numberText(std::get<double>(a), spec->precision); break;
            default: out += std::get<std::string>(a); break;
        }
        // Skips the specifier's bytes, and the loop's ++i then steps past the last one, so "%.1f"
        // moves i from the '%' to just after the 'f'.
        i += spec->length;
    }
    // Unused arguments also give back the original text: one "%d" with two ints fills nothing.
    if (used != args.size()) return std::string(text);
    return out;
}

// A key without text falls back to the key itself, which is then formatted like any other text.
std::string formatLanguageText(const std::string& key, std::initializer_list<Argument> arguments) {
    return format(AuxiliaryFunc::languageText(key), arguments);
}

}  // namespace LanguageFormat

namespace LanguageFormat {

// Unlike format(), this counts each "%@" even past the values, leaves "%%" as two characters, and
// never refuses. For example, "%@ to %@" with {"A"} gives "A to ".
std::string fillObjectPlaceholders(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size() + 32);
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '@') {
            if (next < values.size()) out += values[next];
            ++next;
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace LanguageFormat
