// Line and token reading for the text resource tables.
#include "engine/base/qx_table_text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
const size_t kLineMax = 1023;
const size_t kNameMax = 64;
}  // namespace

// The views point into text, which must outlive them. A last line without a newline is kept, a
// trailing newline adds no empty line, and empty lines inside are kept: "a\r\n\nb" gives "a", "",
// "b".
std::vector<std::string_view> _qx_text_lines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line.substr(0, kLineMax));
    }
    return lines;
}

// Only spaces and tabs separate fields, and runs of them, including leading or trailing ones, give
// no empty fields.
std::vector<std::string_view> _qx_text_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// The view is copied into a buffer with a zero byte because strtoll needs one; at most 20
// characters fit the 24-byte buffer, and trailing text such as "12x" or an overflowing value is
// refused.
bool _qx_text_int(std::string_view field, int* out) {
    if (field.empty() || field.size() > 20) return false;
    char buffer[24];
    memcpy(buffer, field.data(), field.size());
    buffer[field.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(buffer, &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *out = (int)v;
    return true;
}

bool _qx_text_double(std::string_view field, double* out) {
    if (field.empty() || field.size() > 63) return false;
    char buffer[64];
    memcpy(buffer, field.data(), field.size());
    buffer[field.size()] = '\0';
    char* end = nullptr;
    double v = strtod(buffer, &end);
    // Infinities, NaN and trailing text are refused.
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

const char* _qx_name_store::add(std::string_view name) {
    // A name needs its length plus one byte for the zero: with 10 bytes and 6 used, "abc" fills
    // the store exactly.
    if (name.size() > kNameMax || name.size() + 1 > bytes->size() - used) return nullptr;
    char* copy = bytes->data() + used;
    memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    used += name.size() + 1;
    return copy;
}
