/*
 * Caches one HistoryWordItem per type in that type's dictionary under kTypeKey, and per-city items
 * in the same dictionary under their city id. The first access to a type builds its item and, when
 * the item has no file yet, copies every older per-city list into it. Adds always load the stored
 * list before adding, and writeAllHistoryWord saves only the items that have been built.
 */
#include "search/stores/history_word_array.h"

#include "context/context.h"
#include "engine/map_engine.h"

namespace {
// A city id equal to kWholeTypeCityId would share this key, so the per-city calls would then reach
// the type's item.
const std::string kTypeKey = std::to_string(HistoryWordItem::kWholeTypeCityId);
}

// Only types 0, 1 and 2 have a dictionary; for any other type every public method returns nullptr
// or does nothing.
HistoryWordArray::Dictionary* HistoryWordArray::dictionaryOfType(int type) {
    switch (type) {
        case kPlace: return &poiHistoryWordDictionary;
        case kRouteAddress: return &trafficHistoryWordDictionary;
        case kBusLine: return &busLineHistoryWordDictionary;
        default: return nullptr;
    }
}

std::shared_ptr<HistoryWordItem> HistoryWordArray::getHistoryWordItemWithType(int type) {
    Dictionary* dictionary = dictionaryOfType(type);
    if (!dictionary) return nullptr;
    // The cached item is returned, so repeated calls give the same item object.
    auto found = dictionary->find(kTypeKey);
    if (found != dictionary->end()) return found->second;
    auto item = HistoryWordItem::initWithType(type);
    // Gathering runs only when the type's file is missing; once that file exists, the per-city
    // lists are not read again.
    if (!item->fileExisted()) addHistoryWordToItem(*item, type);
    (*dictionary)[kTypeKey] = item;
    return item;
}

std::shared_ptr<HistoryWordArray::WordList> HistoryWordArray::getHistoryWordWithType(int type) {
    auto item = getHistoryWordItemWithType(type);
    return item ? item->getCombinedHistoryWord() : nullptr;
}

void HistoryWordArray::addHistoryWordWithType(int type, const std::string& word) {
    addHistoryWordWithType(type, word, std::nullopt, {0, 0});
}

void HistoryWordArray::addHistoryWordWithType(int type, const std::string& word,
                                              const std::optional<std::string>& address, kit::Point location) {
    auto item = getHistoryWordItemWithType(type);
    if (!item) return;
    // Load the stored list first, so the new word joins it rather than hiding it.
    item->getCombinedHistoryWord();
    item->addHistoryWord(word, address, location);
}

void HistoryWordArray::clearAllHistoryWordWithType(int type) {
    if (auto item = getHistoryWordItemWithType(type)) item->clearAllHistoryWords();
}

void HistoryWordArray::writeAllHistoryWord() {
    // Only items already built are written; a type never touched has no entry and writes nothing.
    for (Dictionary* dictionary : {&poiHistoryWordDictionary, &trafficHistoryWordDictionary,
                                   &busLineHistoryWordDictionary})
        for (const auto& [key, item] : *dictionary) item->writeHistoryWord();
}

void HistoryWordArray::addHistoryWordToItem(HistoryWordItem& item, int type) {
    // The whole-country list is copied first, then each city of each province in the engine's
    // order; without an engine only the whole-country list is gathered.
    addHistoryWordToItem(item, HistoryWordItem::kWholeCountryCityId, type);
    MapEngine* engine = Context::current().mapEngine().get();
    if (!engine) return;
    for (const std::string& province : engine->getAllProvinces()) {
        auto cities = engine->getAllCitiesOfProvince(province);
        // A province with no city list is skipped.
        if (!cities) continue;
        for (const std::string& city : *cities)
            addHistoryWordToItem(item, engine->getCityIdFromCityName(city), type);
    }
}

void HistoryWordArray::addHistoryWordToItem(HistoryWordItem& item, int cityId, int type) {
    auto old = HistoryWordItem::initWithCityId(cityId, type);
    auto words = old ? old->getCombinedHistoryWord() : nullptr;
    // Nothing is copied when the city has no old item or list, or when the target has no
    // wordArray.
    if (!words || !item.wordArray) return;
    // Each word goes to the front, so later cities' words come out first; the old clear row
    // meets the new list's own and is skipped.
    for (const std::string& word : *words) item.addHistoryWord(word);
}

std::shared_ptr<HistoryWordItem> HistoryWordArray::getHistoryWordItemWithCityId(int cityId, int type) {
    Dictionary* dictionary = dictionaryOfType(type);
    if (!dictionary) return nullptr;
    const std::string key = std::to_string(cityId);
    auto found = dictionary->find(key);
    if (found != dictionary->end()) return found->second;
    // A null item is not cached, so the next call tries to build it again.
    auto item = HistoryWordItem::initWithCityId(cityId, type);
    if (item) (*dictionary)[key] = item;
    return item;
}

std::shared_ptr<HistoryWordArray::WordList> HistoryWordArray::getHistoryWordWithCityId(int cityId, int type) {
    auto item = getHistoryWordItemWithCityId(cityId, type);
    return item ? item->getCombinedHistoryWord() : nullptr;
}

void HistoryWordArray::addHistoryWordWithCityId(int cityId, int type, const std::string& word) {
    auto item = getHistoryWordItemWithCityId(cityId, type);
    if (!item) return;
    // Loaded before adding, as in the type variant.
    item->getCombinedHistoryWord();
    item->addHistoryWord(word);
}

void HistoryWordArray::clearAllHistoryWordWithCityId(int cityId, int type) {
    if (auto item = getHistoryWordItemWithCityId(cityId, type)) item->clearAllHistoryWords();
}
