// Structural checks run before bytes reach libplist, whose readers recurse without a limit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

// True when the binary property list's object graph is well formed as far as nesting goes:
// trailer and offset table inside the bytes, every reference to an existing object, every
// dictionary key a string, no cycles, and no chain of containers deeper than maxDepth.
bool binaryPlistNestingOk(std::span<const uint8_t> bytes, int maxDepth);

// True when no element of the XML text nests deeper than maxDepth.
bool xmlNestingOk(std::string_view text, int maxDepth);

}  // namespace kit
