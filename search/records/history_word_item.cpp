/*
 * Implements one search history list, held as strings in a shared vector and mirrored to a
 * property-list file. In memory the newest entry is first. Once anything is added or loaded, a
 * localized clear row sits last, and the file holds only the entries before it. An entry with a
 * position packs word, address and position into one string joined by the separator, and the
 * static helpers split it again. Callers read through getCombinedHistoryWord, which loads the file
 * lazily, change the list with addHistoryWord, and must call writeHistoryWord to save.
 */
#include "search/records/history_word_item.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "context/auxiliary_func_alerts.h"

namespace {

std::string historyFileName(int cityId, int type) {
    char name[64];
    // For example, city 99999 with type 2 gives "historyWord_99999_2".
    std::snprintf(name, sizeof name, "historyWord_%d_%d", cityId, type);
    return name;
}

std::string shortestFloat(float value) {
    char text[32];
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // float, which keeps getLocation's %f parse exact.
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Makes the folder, replacing a file that stands where it should be.
bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    // A plain file in the folder's place is removed so that the folder can be created there.
    if (std::filesystem::exists(folder, error)) std::filesystem::remove(folder, error);
    // create_directories returns false when it created nothing, so is_directory confirms the
    // folder exists either way.
    return std::filesystem::create_directories(folder, error) || std::filesystem::is_directory(folder, error);
}

}  // namespace

std::string HistoryWordItem::clearRowText() { return AuxiliaryFunc::languageText("clearData"); }

std::shared_ptr<HistoryWordItem> HistoryWordItem::initWithType(int type) {
    auto item = std::make_shared<HistoryWordItem>();
    item->type = type;
    // Always has a path and a list, unlike initWithCityId.
    item->filePath = kit::Paths::documents() / "mapdata" / historyFileName(kWholeTypeCityId, type);
    item->wordArray = std::make_shared<WordList>();
    return item;
}

std::shared_ptr<HistoryWordItem> HistoryWordItem::initWithCityId(int cityId, int type) {
    // Rejects 0 and negative ids except kWholeCountryCityId (-3).
    if (cityId <= 0 && cityId != kWholeCountryCityId) return nullptr;
    auto item = std::make_shared<HistoryWordItem>();
    item->cityId = cityId;
    item->type = type;
    MapEngine* engine = Context::current().mapEngine().get();
    std::optional<std::string> province = engine ? engine->getProvincePinYinNameByCityId(cityId) : std::nullopt;
    // An unknown province returns the item with no path and no list. Most methods then do nothing,
    // writeHistoryWord and fileExisted return false, and getCombinedHistoryWord returns nullptr.
    if (!province || province->empty()) return item;
    const auto folder = kit::Paths::documents() / "mapdata" / *province;
    // The result is ignored; writeHistoryWord tries create_directories again before it writes.
    ensureFolder(folder);
    item->filePath = folder / historyFileName(cityId, type);
    item->wordArray = std::make_shared<WordList>();
    return item;
}

std::shared_ptr<HistoryWordItem::WordList> HistoryWordItem::getCombinedHistoryWord() {
    // The file is read only while the list is empty, so an entry added before the first read keeps
    // the file from ever being loaded.
    if (wordArray && wordArray->empty()) reloadHistoryWord();
    return wordArray;
}

void HistoryWordItem::reloadHistoryWord() {
    // Loaded entries are appended to what is already in the list, and file entries that are not
    // strings are skipped.
    if (!wordArray || !filePath) return;
    if (auto stored = kit::readPropertyList(*filePath)) {
        if (const auto* entries = stored->array()) {
            for (const auto& entry : *entries)
                if (const std::string* text = entry.string()) wordArray->push_back(*text);
        }
    }
    // The clear row is appended only when something was loaded, so an empty or missing file leaves
    // the list empty.
    if (!wordArray->empty()) wordArray->push_back(clearRowText());
}

void HistoryWordItem::addHistoryWord(const std::string& word) { addHistoryWord(word, std::nullopt, {0, 0}); }

void HistoryWordItem::addHistoryWord(const std::string& word, const std::optional<std::string>& address,
                                     kit::Point location) {
    if (word.empty() || !wordArray) return;
    std::string entry = word;
    // Either coordinate being non-zero selects the long form. For example, "Park" with no address
    // at (116.4, 39.9) gives "Park-SPERATOR--SPERATOR-{116.4, 39.9}".
    if (location.x != 0 || location.y != 0)
        entry = word + kSeparator + address.value_or("") + kSeparator + pointText(location);
    const std::string clearRow = clearRowText();
    // This is an exact string match, so the same word with another address or position is kept as
    // a separate entry.
    auto found = std::find(wordArray->begin(), wordArray->end(), entry);
    if (found != wordArray->end()) {
        if (entry == clearRow) return;
        wordArray->erase(found);
    } else if (wordArray->empty()) {
        wordArray->push_back(clearRow);
    }
    wordArray->insert(wordArray->begin(), entry);
}

void HistoryWordItem::clearAllHistoryWords() {
    if (!wordArray) return;
    wordArray->clear();
    // The list is now empty, so an empty array is written and the file stays without any words.
    writeHistoryWord();
}

bool HistoryWordItem::writeHistoryWord() const {
    if (!filePath || !wordArray) return false;
    kit::PlistValue::Array entries;
    // The last element is the clear row, which no file keeps.
    for (size_t i = 0; i + 1 < wordArray->size(); ++i) entries.emplace_back((*wordArray)[i]);
    std::error_code error;
    // The directory error is ignored; the result of the write decides the return value.
    std::filesystem::create_directories(filePath->parent_path(), error);
    return kit::writePropertyListXml(*filePath, kit::PlistValue(std::move(entries)));
}

bool HistoryWordItem::fileExisted() const {
    std::error_code error;
    return filePath && std::filesystem::exists(*filePath, error);
}

// Splits at every occurrence of the separator. No separator gives one part, and a word with
// address and position gives three. An empty entry gives one empty part.
std::vector<std::string> HistoryWordItem::getWordAndAddress(const std::string& entry) {
    std::vector<std::string> parts;
    const std::string separator = kSeparator;
    size_t start = 0;
    for (;;) {
        size_t at = entry.find(separator, start);
        if (at == std::string::npos) break;
        parts.push_back(entry.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(entry.substr(start));
    return parts;
}

// The entry needs exactly three parts, so a word that itself contains the separator counts as
// having no location.
bool HistoryWordItem::hasLocation(const std::string& entry) { return getWordAndAddress(entry).size() == 3; }

bool HistoryWordItem::hasAddress(const std::string& entry) {
    auto parts = getWordAndAddress(entry);
    return parts.size() == 3 && !parts[1].empty();
}

std::string HistoryWordItem::pointText(kit::Point location) {
    return "{" + shortestFloat(location.x) + ", " + shortestFloat(location.y) + "}";
}

std::optional<kit::Point> HistoryWordItem::getLocation(const std::string& entry) {
    auto parts = getWordAndAddress(entry);
    if (parts.size() != 3) return std::nullopt;
    float x = 0, y = 0;
    // Both numbers must parse, or the entry has no location.
    if (std::sscanf(parts[2].c_str(), "{%f, %f}", &x, &y) != 2) return std::nullopt;
    return kit::Point{x, y};
}
