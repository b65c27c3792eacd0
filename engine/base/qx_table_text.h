// Line and token reading for the engine's text resource tables; every value range-checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Lines end with "\n", an optional "\r" before it is dropped; at most 1023 characters are taken
// from each line.
std::vector<std::string_view> _qx_text_lines(const std::string& text);
// Whitespace-separated fields of one line.
std::vector<std::string_view> _qx_text_fields(std::string_view line);
// Whole-field numbers; false for anything else or a value outside int32.
bool _qx_text_int(std::string_view field, int* out);
bool _qx_text_double(std::string_view field, double* out);

// The string store: every kept name is copied in with its zero byte, in load order, and must fit
// in the size that "citylist" declares on its first line. The store never reallocates, so the
// names' pointers stay valid.
struct _qx_name_store {
    std::vector<char>* bytes;
    size_t used;
    // The copy, or nullptr when the store is full or the name is longer than 64 bytes.
    const char* add(std::string_view name);
};
