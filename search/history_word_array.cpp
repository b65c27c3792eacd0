/*
 * Keeps one in-memory history list per kind, newest first, and saves each kind to its own
 * property-list file in Documents. Adding drops any earlier entry with the same word, whatever its
 * address or position, then puts the new one at the front; nothing limits the length.
 */
#include "search/history_word_array.h"

#include <algorithm>

#include "kit/base/paths.h"
#include "kit/base/plist.h"

// For example, type 2 gives "historyword2.plist".
std::string HistoryWordArray::fileNameForType(int type) {
    return "historyword" + std::to_string(type) + ".plist";
}

void HistoryWordArray::addHistoryWordWithType(int type, const std::string& word,
                                              const std::optional<std::string>& address,
                                              double longitude, double latitude) {
    // operator[] creates an empty list for a kind seen for the first time, so writeAllHistoryWord
    // writes a file for that kind from then on.
    auto& list = histories_[type];
    // A word typed again moves to the front.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Word& w) { return w.word == word; }),
               list.end());
    list.insert(list.begin(), Word{word, address, longitude, latitude});
}

const std::vector<HistoryWordArray::Word>& HistoryWordArray::words(int type) const {
    // A kind never added returns this shared empty list, so callers get a valid reference and the
    // map does not grow.
    static const std::vector<Word> none;
    auto it = histories_.find(type);
    return it == histories_.end() ? none : it->second;
}

void HistoryWordArray::writeAllHistoryWord() const {
    for (const auto& [type, list] : histories_) {
        kit::PlistValue::Array entries;
        for (const Word& w : list) {
            kit::PlistValue entry;
            entry.set("word", w.word);
            // The "address" key is written only when an address is present.
            if (w.address) entry.set("address", *w.address);
            entry.set("lon", w.longitude);
            entry.set("lat", w.latitude);
            entries.push_back(std::move(entry));
        }
        kit::writePropertyListXml(kit::Paths::documents() / fileNameForType(type),
                                  kit::PlistValue(std::move(entries)));
    }
}
