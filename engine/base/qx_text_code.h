// Conversion between the engine's GB18030 texts and UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Decodes len bytes of GB18030 into *out. False (and *out unspecified) when the bytes are
// not valid GB18030 or the converter is missing.
bool qx_gb18030_to_utf8(const char* text, size_t len, std::string* out);

// Encodes len bytes of UTF-8 as GB18030 into *out (typed keys for the suggestion lists). False
// when the bytes are not valid UTF-8 or the converter is missing.
bool qx_utf8_to_gb18030(const char* text, size_t len, std::string* out);
