// Loads the program's font configuration (family aliases for the fonts screens name).
#pragma once

#include <string>

namespace kit {

// Makes the fontconfig file at path the current configuration, for every text drawn or measured
// afterwards; call it at start, before the first text is measured (measurers keep the fonts they
// found). False (and the configuration unchanged) when the file does not load.
bool loadFontConfiguration(const std::string& path);

}  // namespace kit
