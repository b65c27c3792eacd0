/*
 * Files names into letter sections: the constructor puts each name in the bucket letterIndex
 * picks, shifted by one when a top item takes section 0. The lookups (section, item, headerLetter,
 * indexTitles, sectionForLetter) apply that same shift to map between section numbers and
 * positions in kLetters. Out-of-range sections or rows give an empty section or null instead of
 * failing.
 */
#include "ui/pickers/letter_sections.h"

#include "kit/base/utf16.h"
#include "ui/pickers/hanzi_initial_letter.h"

namespace {
// The empty vector that section returns for an index out of range, so the returned reference
// outlives the call.
const std::vector<std::string> kNoSection;
}

LetterSections::LetterSections(const std::vector<std::string>& names,
                               const std::optional<std::string>& topItem)
    : hasTopItem_(topItem.has_value()) {
    int offset = hasTopItem_ ? 1 : 0;
    // With a top item, "bob" (letterIndex 2) goes to section 3, and headerLetter(3) gives
    // kLetters[2], 'B'.
    sections_.resize(kLetters.size() + size_t(offset));
    if (topItem) sections_[0].push_back(*topItem);
    for (const std::string& name : names) sections_[size_t(letterIndex(name) + offset)].push_back(name);
}

int LetterSections::letterIndex(std::string_view name) {
    if (name.empty()) return 0;
    // A character beyond the basic plane begins with a surrogate, which files under "#".
    char32_t c = kit::decodeUtf8(name, 0).codePoint;
    // Upper and lower case share an index: 'c' and 'C' both give 3, kLetters[3] being 'C'.
    if (c >= 'a' && c <= 'z') return int(c - 'a') + 1;
    if (c >= 'A' && c <= 'Z') return int(c - 'A') + 1;
    // A character in the table's range takes the table's lower-case letter, so one mapped to 'a'
    // gives 1.
    if (c >= kHanziInitialFirst && c < kHanziInitialFirst + kHanziInitialLetterCount)
        return int(hanziInitialLetter(char16_t(c)) - u'a') + 1;
    return 0;
}

const std::vector<std::string>& LetterSections::section(int index) const {
    return index >= 0 && index < numberOfSections() ? sections_[size_t(index)] : kNoSection;
}

const std::string* LetterSections::item(int sectionIndex, int row) const {
    const auto& s = section(sectionIndex);
    return row >= 0 && row < int(s.size()) ? &s[size_t(row)] : nullptr;
}

std::optional<char> LetterSections::headerLetter(int index) const {
    // With a top item, section 0 gives -1 here and so no header, and section 1 maps to
    // kLetters[0], '#'.
    int letter = index - (hasTopItem_ ? 1 : 0);
    if (letter < 0 || index >= numberOfSections() || sections_[size_t(index)].empty()) return std::nullopt;
    return kLetters[size_t(letter)];
}

std::vector<std::string> LetterSections::indexTitles() const {
    std::vector<std::string> titles;
    for (int i = 0; i < numberOfSections(); ++i)
        if (auto letter = headerLetter(i)) titles.emplace_back(1, *letter);
    return titles;
}

int LetterSections::sectionForLetter(std::string_view letter) const {
    if (letter.size() != 1) return -1;
    size_t at = kLetters.find(letter[0]);
    // Only '#' and upper-case letters match. A default-constructed instance has no sections, so
    // every letter gives -1 there. The result can be an empty section, because this does not check
    // contents the way indexTitles does.
    if (at == std::string_view::npos || sections_.empty()) return -1;
    return int(at) + (hasTopItem_ ? 1 : 0);
}
