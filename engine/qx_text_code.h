// Conversion of the engine's GB18030 map names to UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Decodes len bytes of GB18030 into *out. False (and *out unspecified) when the bytes are
// not valid GB18030 or the converter is missing.
bool qx_gb18030_to_utf8(const char* text, size_t len, std::string* out);
