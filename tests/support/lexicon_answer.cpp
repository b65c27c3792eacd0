/*
 * Builds test answers for the suggestion lexicon. Words are converted to GB18030 and packed into
 * an update package at a revision. The package bytes can be wrapped as a byte stream after a
 * response item, and any byte sequence can be cut into the chunks a test sends one by one.
 */
#include "tests/support/lexicon_answer.h"

#include <stdexcept>

#include "engine/base/qx_text_code.h"
#include "tests/support/cake_writer.h"
#include "tests/support/suggest_builder.h"

namespace testing_support {

std::string gb18030(const std::string& utf8) {
    std::string out;
    // Throws rather than return partial text, so a word that does not convert fails the test at
    // once.
    if (!qx_utf8_to_gb18030(utf8.data(), utf8.size(), &out)) throw std::runtime_error("not UTF-8: " + utf8);
    return out;
}

std::vector<uint8_t> lexiconPackage(uint32_t revision, const std::vector<std::pair<std::string, uint16_t>>& words) {
    std::vector<SuggestWord> entries;
    for (const auto& [text, weight] : words) entries.push_back({gb18030(text), 0, weight, weight, 0});
    SuggestLists lists = buildSuggestLists(revision, entries);
    return suggestPackage(0, lists.index, lists.shortList, lists.longList);
}

std::vector<uint8_t> lexiconCake(uint16_t code, std::span<const uint8_t> stream, bool withStream) {
    CakeWriter cake;
    cake.response(code);
    if (withStream) cake.byteStream(stream);
    return cake.bytes();
}

std::vector<std::vector<uint8_t>> cutAt(const std::vector<uint8_t>& bytes, const std::vector<size_t>& boundaries) {
    std::vector<std::vector<uint8_t>> pieces;
    size_t start = 0;
    for (size_t end : boundaries) {
        // Boundaries not past the last cut, or at or past the end, are skipped. For example, 10
        // bytes cut at {4, 4, 12} give pieces of 4 and 6 bytes.
        if (end <= start || end >= bytes.size()) continue;
        pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    // The tail is always added, so the result is never empty, and it holds one empty piece only
    // when the bytes are empty.
    pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return pieces;
}

}  // namespace testing_support
