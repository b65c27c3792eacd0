// Test-only answers of the suggestion lexicon service: update packages of words inside a cake,
// cut into the chunks a test chooses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A full update package of the words (UTF-8 text, weight), at the revision.
std::vector<uint8_t> lexiconPackage(uint32_t revision, const std::vector<std::pair<std::string, uint16_t>>& words);
// The answer: a response item with the code, then the stream as a byte-stream item (none when
// the stream is empty and withStream is false).
std::vector<uint8_t> lexiconCake(uint16_t code, std::span<const uint8_t> stream, bool withStream = true);
// The bytes cut before each boundary (offsets from the start, ascending, inside the bytes).
std::vector<std::vector<uint8_t>> cutAt(const std::vector<uint8_t>& bytes, const std::vector<size_t>& boundaries);
// GB18030 bytes of UTF-8 text, as the lexicon stores words.
std::string gb18030(const std::string& utf8);

}  // namespace testing_support
