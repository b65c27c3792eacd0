// Test-only writer of suggestion word lists and update packages.
#include "tests/support/suggest_builder.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace testing_support {
namespace {

// Little-endian, keeping the low 16 bits of v.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Two little-endian halves, low half first: 0x12345678 becomes 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An ASCII letter or digit first makes a one-byte key, else the key is two bytes; an empty word
// counts as 2.
size_t keyLength(const std::string& word) {
    unsigned char c = word.empty() ? 0 : (unsigned char)word[0];
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alnum ? 1 : 2;
}

}  // namespace

// Record: the text after the key, zero-padded to 12 or 24 bytes, then type and weight (2 bytes
// each) and valueA and valueB (4 each). Example: short "abcd" gives "bcd", nine zeros and 12 value
// bytes, 24 in all. Too long a text throws.
std::vector<uint8_t> suggestRecord(const SuggestWord& word, bool longRecord) {
    size_t textSize = longRecord ? 24 : 12;
    std::string text = word.word.substr(std::min(word.word.size(), keyLength(word.word)));
    if (text.size() > textSize) throw std::invalid_argument("suggest word too long: " + word.word);
    std::vector<uint8_t> out(text.begin(), text.end());
    out.resize(textSize, 0);
    put16(out, word.type);
    put16(out, word.weight);
    put32(out, uint32_t(word.valueA));
    put32(out, uint32_t(word.valueB));
    return out;
}

SuggestLists buildSuggestLists(uint32_t revision, const std::vector<SuggestWord>& words) {
    std::map<uint16_t, std::vector<SuggestWord>> byKey;
    for (const auto& w : words) {
        size_t k = keyLength(w.word);
        // The key is the first byte, plus the second byte shifted up 8 for two-byte keys; "a..."
        // keys to 0x0061, so the map's ascending order is the little-endian order.
        uint8_t b0 = w.word.size() > 0 ? uint8_t(w.word[0]) : 0;
        uint8_t b1 = (k == 2 && w.word.size() > 1) ? uint8_t(w.word[1]) : 0;
        byKey[uint16_t(b0 | b1 << 8)].push_back(w);
    }
    SuggestLists lists;
    put32(lists.index, revision);
    for (auto& [key, list] : byKey) {
        // Stable, so words of equal weight keep their input order.
        std::stable_sort(list.begin(), list.end(),
                         [](const SuggestWord& a, const SuggestWord& b) { return a.weight > b.weight; });
        // Record counts before this key: short records take 24 bytes and long ones 36.
        uint32_t s0 = uint32_t(lists.shortList.size() / 24), l0 = uint32_t(lists.longList.size() / 36);
        for (const auto& w : list) {
            size_t textLen = w.word.size() - std::min(w.word.size(), keyLength(w.word));
            bool isLong = textLen > 12;
            auto rec = suggestRecord(w, isLong);
            auto& target = isLong ? lists.longList : lists.shortList;
            target.insert(target.end(), rec.begin(), rec.end());
        }
        // Each index entry holds key, short start, short end, long start and long end, 2 bytes
        // each, after the 4-byte revision.
        put16(lists.index, key);
        put16(lists.index, s0);
        put16(lists.index, uint32_t(lists.shortList.size() / 24));
        put16(lists.index, l0);
        put16(lists.index, uint32_t(lists.longList.size() / 36));
    }
    return lists;
}

void writeSuggestLists(const std::string& folder, int cityId, const SuggestLists& lists) {
    // Writes three files, folder/sw2_<cityId>_index, _s and _l.
    std::string base = folder + "/sw2_" + std::to_string(cityId);
    writeFileBytes(base + "_index", lists.index);
    writeFileBytes(base + "_s", lists.shortList);
    writeFileBytes(base + "_l", lists.longList);
}

// Each op is a 3-byte little-endian position, an operation byte and a 2-byte count, then the raw
// records.
std::vector<uint8_t> suggestDiff(const std::vector<SuggestDiffOp>& ops) {
    std::vector<uint8_t> out;
    for (const auto& op : ops) {
        out.push_back(uint8_t(op.position));
        out.push_back(uint8_t(op.position >> 8));
        out.push_back(uint8_t(op.position >> 16));
        out.push_back(op.operation);
        put16(out, op.count);
        out.insert(out.end(), op.records.begin(), op.records.end());
    }
    return out;
}

// The header is kind, 0 and the three part sizes (4 bytes each), a 16-bit constant, bytes 1 and 0,
// and the compressed size: 28 bytes, then the parts compressed together.
std::vector<uint8_t> suggestPackage(uint32_t kind, const std::vector<uint8_t>& index,
                                    const std::vector<uint8_t>& shortPart,
                                    const std::vector<uint8_t>& longPart) {
    std::vector<uint8_t> plain(index);
    plain.insert(plain.end(), shortPart.begin(), shortPart.end());
    plain.insert(plain.end(), longPart.begin(), longPart.end());
    // compressBound is the worst case; compress2 writes the real length back into zlen, which then
    // trims z.
    uLongf zlen = compressBound(uLong(plain.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, plain.data(), uLong(plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    z.resize(zlen);
    std::vector<uint8_t> out;
    put32(out, kind);
    put32(out, 0);
    put32(out, uint32_t(index.size()));
    put32(out, uint32_t(shortPart.size()));
    put32(out, uint32_t(longPart.size()));
    put16(out, 31348);
    out.push_back(1);
    out.push_back(0);
    put32(out, uint32_t(z.size()));
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A stream that failed to open stays failed through write, so an open failure throws too.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    // A missing file gives an empty vector instead of throwing.
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
