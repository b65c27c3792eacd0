// Search history: words typed for places (type 0), route addresses (1) and bus lines (2).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "search/records/history_word_item.h"

// One per process (the context's historyWord). Each type's list lives under the key "99999";
// the per-city operations reach the older per-city lists.
class HistoryWordArray {
public:
    static constexpr int kPlace = 0, kRouteAddress = 1, kBusLine = 2;
    using WordList = HistoryWordItem::WordList;

    // The type's list, the same object on every call (screens compare list objects); nothing
    // for a type other than 0, 1, 2.
    std::shared_ptr<WordList> getHistoryWordWithType(int type);
    void addHistoryWordWithType(int type, const std::string& word);
    void addHistoryWordWithType(int type, const std::string& word, const std::optional<std::string>& address,
                                kit::Point location);
    void clearAllHistoryWordWithType(int type);
    // Writes every list made so far to its file.
    void writeAllHistoryWord();
    // The type's item; made on first use, gathering the older per-city lists when the type's
    // own file does not exist yet.
    std::shared_ptr<HistoryWordItem> getHistoryWordItemWithType(int type);

    std::shared_ptr<HistoryWordItem> getHistoryWordItemWithCityId(int cityId, int type);
    std::shared_ptr<WordList> getHistoryWordWithCityId(int cityId, int type);
    void addHistoryWordWithCityId(int cityId, int type, const std::string& word);
    void clearAllHistoryWordWithCityId(int cityId, int type);

private:
    using Dictionary = std::map<std::string, std::shared_ptr<HistoryWordItem>>;
    Dictionary* dictionaryOfType(int type);
    void addHistoryWordToItem(HistoryWordItem& item, int type);
    void addHistoryWordToItem(HistoryWordItem& item, int cityId, int type);

    Dictionary poiHistoryWordDictionary;
    Dictionary trafficHistoryWordDictionary;
    Dictionary busLineHistoryWordDictionary;
};
