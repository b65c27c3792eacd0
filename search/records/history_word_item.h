// One search history list backed by a property-list file: newest entry first, clear row last.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"

class HistoryWordItem {
public:
    using WordList = std::vector<std::string>;
    // The list of a whole history type is kept under this city id.
    static constexpr int kWholeTypeCityId = 99999;
    static constexpr int kWholeCountryCityId = -3;
    static constexpr const char* kSeparator = "-SPERATOR-";

    // The list of a history type: Documents/mapdata/historyWord_99999_TYPE.
    static std::shared_ptr<HistoryWordItem> initWithType(int type);
    // An older per-city list; nothing for a city id <= 0 other than -3. A city whose province
    // the engine does not know gets neither file nor list.
    static std::shared_ptr<HistoryWordItem> initWithCityId(int cityId, int type);

    // The list itself (the same object every time); read from the file first when empty.
    // Nothing for an item without a list.
    std::shared_ptr<WordList> getCombinedHistoryWord();
    void reloadHistoryWord();
    void addHistoryWord(const std::string& word);
    // A position other than (0, 0) makes the entry "word-SPERATOR-address-SPERATOR-{x, y}".
    void addHistoryWord(const std::string& word, const std::optional<std::string>& address,
                        kit::Point location);
    // Empties the list and writes the empty array at once.
    void clearAllHistoryWords();
    // Writes the list without its last element (the clear row); false when it failed.
    bool writeHistoryWord() const;
    bool fileExisted() const;

    // A stored entry split at the separator.
    static std::vector<std::string> getWordAndAddress(const std::string& entry);
    static bool hasLocation(const std::string& entry);
    static bool hasAddress(const std::string& entry);
    // The position of an entry with one ({x, y} in its third part).
    static std::optional<kit::Point> getLocation(const std::string& entry);
    // "{x, y}" that reads back to the same float position.
    static std::string pointText(kit::Point location);
    // The language text of the clear row.
    static std::string clearRowText();

    int cityId = kWholeTypeCityId;
    std::optional<std::filesystem::path> filePath;
    std::shared_ptr<WordList> wordArray;
    int type = 0;
};
