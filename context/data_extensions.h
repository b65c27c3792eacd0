// Byte-buffer helpers: MD5 digests and Base64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The 16 bytes of the MD5 digest.
std::vector<uint8_t> MD5(std::span<const uint8_t> bytes);
// The digest as 32 upper-case hex digits.
std::string MD5String(std::span<const uint8_t> bytes);
std::string MD5String(std::string_view text);

// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the bytes in
// [location, location + length); a range reaching past the end is cut at the end.
std::vector<uint8_t> getBase64EncodeDataWithRange(std::span<const uint8_t> bytes, size_t location,
                                                  size_t length);
// Decodes Base64 text. Characters outside the alphabet (padding, line breaks, spaces) are
// skipped wherever they stand; a final group of 2 or 3 characters gives 1 or 2 bytes, a lone
// final character none.
std::vector<uint8_t> getBase64DecodeData(std::span<const uint8_t> text);
