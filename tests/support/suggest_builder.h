// Test-only writer of suggestion word lists: index and list files, difference parts, packages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct SuggestWord {
    std::string word;  // GB18030 bytes, key included
    uint16_t type = 0;
    uint16_t weight = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

struct SuggestLists {
    std::vector<uint8_t> index;
    std::vector<uint8_t> shortList;
    std::vector<uint8_t> longList;
};

// Groups the words by key (one byte for an ASCII letter or digit, else two), in the key order the
// engine searches (the key bytes as a 16-bit little-endian number), each key's words by weight,
// largest first. A word whose text after the key fits 12 bytes goes to the short list.
SuggestLists buildSuggestLists(uint32_t revision, const std::vector<SuggestWord>& words);
void writeSuggestLists(const std::string& folder, int cityId, const SuggestLists& lists);

// One list record of the word: 24 bytes (short) or 36 bytes (long).
std::vector<uint8_t> suggestRecord(const SuggestWord& word, bool longRecord);

struct SuggestDiffOp {
    uint32_t position;  // record index in the old list
    uint8_t operation;  // 1 insert, 2 delete, others ignored
    uint16_t count;
    std::vector<uint8_t> records;  // the inserted records
};
std::vector<uint8_t> suggestDiff(const std::vector<SuggestDiffOp>& ops);

// An update package: kind 0 = full lists, else differences; zlib-compressed parts.
std::vector<uint8_t> suggestPackage(uint32_t kind, const std::vector<uint8_t>& index,
                                    const std::vector<uint8_t>& shortPart,
                                    const std::vector<uint8_t>& longPart);

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFileBytes(const std::string& path);

}  // namespace testing_support
