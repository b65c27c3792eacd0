// Names filed under "#" and "A" to "Z" by the initial letter of their first character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LetterSections {
public:
    static constexpr std::string_view kLetters = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    LetterSections() = default;
    // 27 sections ("#", then A to Z), or 28 with a top item, which then sits alone in section 0.
    // Names keep their order within a section.
    LetterSections(const std::vector<std::string>& names, const std::optional<std::string>& topItem);

    // Position of a name's letter in kLetters: A-Z, a-z and the Chinese characters of the
    // initial-letter table by their letter; anything else (digits, kana, an empty name, a
    // character outside the basic plane) 0, "#".
    static int letterIndex(std::string_view name);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    // Empty for a section that does not exist.
    const std::vector<std::string>& section(int index) const;
    const std::string* item(int section, int row) const;
    bool hasTopItem() const { return hasTopItem_; }
    // The letter of a non-empty letter section; nothing for the top item's, an empty one or a
    // section that does not exist (these show no header).
    std::optional<char> headerLetter(int section) const;
    // The letters of the non-empty letter sections, in alphabet order.
    std::vector<std::string> indexTitles() const;
    // The section a letter of the index bar stands for; -1 for none.
    int sectionForLetter(std::string_view letter) const;

private:
    std::vector<std::vector<std::string>> sections_;
    bool hasTopItem_ = false;
};
