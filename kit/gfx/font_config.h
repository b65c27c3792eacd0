// Loads the program's font configuration (family aliases for the fonts screens name).
#pragma once

#include <string>

namespace kit {

// Makes the fontconfig file at path the current configuration, for every text drawn or measured
// afterwards. False (and the configuration unchanged) when the file does not load.
bool loadFontConfiguration(const std::string& path);

}  // namespace kit
