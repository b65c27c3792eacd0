// Test-only framing of bodies as the servers send and receive them: compression plus cipher.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

enum class AnswerCompression { zlib, gzip };

// A gzip stream of the bytes (zlib's own encoder with the gzip header).
std::vector<uint8_t> gzipCompress(std::span<const uint8_t> data);

// What a server sends: the plain answer compressed, then passed through the cipher.
std::vector<uint8_t> frameAnswer(std::span<const uint8_t> plain,
                                 AnswerCompression compression = AnswerCompression::zlib);

// What a server reads from an enciphered request body: deciphered, then inflated.
std::optional<std::vector<uint8_t>> unframeRequestBody(std::span<const uint8_t> body);

// Bytes as an HTTP body string and back.
std::string bodyString(std::span<const uint8_t> bytes);
std::vector<uint8_t> bodyBytes(const std::string& body);

}  // namespace testing_support
