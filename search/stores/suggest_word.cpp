/*
 * Builds the suggestion list for a search key: the engine's suggestion data for the city,
 * converted from GB18030, followed by placing matching history entries in front of it.
 * getSuggestWordWithKey sets the city c, which getSuggestWordArray reads, and then runs the fill
 * and the history merge in that order. Cities whose suggestion data has been updated are tracked
 * in cidUpdatedDic through a SuggestWordRequest that is built when first needed. wordLocations_
 * stays parallel to the engine words by index.
 */
#include "search/stores/suggest_word.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "context/context.h"
#include "engine/map_engine.h"
#include "engine/data/qx_suggest.h"
#include "engine/base/qx_text_code.h"
#include "kit/base/paths.h"
#include "kit/base/utf16.h"
#include "search/records/history_word_item.h"
#include "search/requests/suggest_word_request.h"

SuggestWord::SuggestWord() = default;
SuggestWord::~SuggestWord() = default;

const std::shared_ptr<SuggestWordRequest>& SuggestWord::suggestWordRequest() {
    // Made on first use: the request reports to this object through a weak reference.
    if (!suggestWordRequest_) {
        std::weak_ptr<SuggestWord> weak = weak_from_this();
        suggestWordRequest_ = std::make_shared<SuggestWordRequest>(weak, [weak](const std::string& city) {
            if (auto self = weak.lock()) self->finishRequestWithCityId(city);
        });
    }
    return suggestWordRequest_;
}

// A city counts as updated once finishRequestWithCityId has stored it; the keys are decimal
// strings.
bool SuggestWord::needToRequest(int cityId) const { return !cidUpdatedDic.count(std::to_string(cityId)); }

void SuggestWord::updateCitySuggestWord(int cityId) {
    if (needToRequest(cityId)) suggestWordRequest()->updateSuggestWordWithCityID(cityId);
}

void SuggestWord::finishRequestWithCityId(const std::string& cityId) {
    cidUpdatedDic[cityId] = cityId;
    // Resetting lastCid_ makes the next lookup destroy and reload the engine's suggestion data for
    // the city.
    lastCid_ = -1;
}

SuggestWord::WordList* SuggestWord::getSuggestWordWithKey(const std::string* key, WordList* words, int type,
                                                          const WordList* history, int cityId) {
    // Returns null without any work if any pointer is null; otherwise it fills and returns the
    // caller's own list.
    if (!key || !words || !history) return nullptr;
    c = cityId;
    fillSuggestWordArray(*words, *key, type);
    searchHistoryWordWithKey(*key, *history, *words, type);
    return words;
}

void SuggestWord::fillSuggestWordArray(WordList& words, const std::string& key, int type) {
    // A type outside 0 to 3 leaves both words and wordLocations_ untouched.
    if (type < 0 || type > 3) return;
    const int found = getSuggestWordArray(key, type);
    // Cleared even when the lookup returns -1, so a failed lookup leaves an empty list.
    words.clear();
    wordLocations_.clear();
    // A count above QX_SUGGEST_MAX_RESULTS is cut to that maximum; -1 runs no iteration.
    for (int i = 0; i < found && i < QX_SUGGEST_MAX_RESULTS; ++i) {
        const qx_suggest_result& result = qx_suggest_results[i];
        std::string word;
        // The length is capped at QX_SUGGEST_RESULT_TEXT, so unterminated text stays inside the
        // buffer; an entry that fails conversion is skipped in both lists.
        if (!qx_gb18030_to_utf8(result.text, strnlen(result.text, QX_SUGGEST_RESULT_TEXT), &word)) continue;
        words.push_back(word);
        // The two values after the text are the word's longitude and latitude as floats.
        wordLocations_.push_back({std::bit_cast<float>(result.value_a), std::bit_cast<float>(result.value_b)});
    }
}

int SuggestWord::getSuggestWordArray(const std::string& key, int type) {
    // An empty key or a non-positive city gives -1.
    if (key.empty() || c <= 0) return -1;
    MapEngine* mapEngine = Context::current().mapEngine().get();
    if (!mapEngine) return -1;
    if (needToRequest(c)) suggestWordRequest()->updateSuggestWordWithCityID(c);
    // The engine data is reloaded only when the city changes, or after finishRequestWithCityId has
    // reset lastCid_.
    if (c != lastCid_) {
        auto province = mapEngine->getProvincePinYinNameByCityId(c);
        if (!province || province->empty()) return -1;
        mapEngine->suggestwordDestroy();
        lastCid_ = c;
        const auto mapdata = kit::Paths::documents() / "mapdata";
        if (!mapEngine->suggestwordInit((mapdata / *province).string(), (mapdata / "quanguo").string(), c))
            return -1;
    }
    std::string bytes;
    // The key must convert to GB18030, or the lookup gives -1.
    if (!qx_utf8_to_gb18030(key.data(), key.size(), &bytes)) return -1;
    int hit = 0;
    return mapEngine->getWordsList(bytes.c_str(), type, &hit);
}

void SuggestWord::searchHistoryWordWithKey(const std::string& key, const WordList& history, WordList& words,
                                           int type) {
    // The count restarts on each call and marks where the history block ends at the front of
    // words.
    historyWordCount_ = 0;
    const std::string clearRow = HistoryWordItem::clearRowText();
    const size_t keyLength = kit::utf16Length(key);
    for (const std::string& entry : history) {
        if (historyWordCount_ >= kMaxHistoryWords) break;
        // An entry shorter than the key in UTF-16 units cannot match.
        if (entry == clearRow || kit::utf16Length(entry) < keyLength) continue;
        // The key is searched for in a prefix of the entry as long as the key, so "Be" matches
        // "beijing" but not "Abe".
        if (key.empty() || kit::utf16FindCaseInsensitive(kit::utf16Prefix(entry, keyLength), key).length == 0)
            continue;
        std::string word = entry;
        if (!HistoryWordItem::hasAddress(entry)) word = HistoryWordItem::getWordAndAddress(entry).front();
        auto at = std::find(words.begin(), words.end(), word);
        // A new word goes in at the end of the history block, so history [a1, a2] with suggestions
        // [s1, s2] gives [a1, a2, s1, s2].
        if (at == words.end()) {
            words.insert(words.begin() + historyWordCount_, word);
            ++historyWordCount_;
        } else if (type == 2) {
            words.erase(at);
            // After the erase the list is one shorter, so the insert position is capped at its
            // size.
            const size_t to = std::min<size_t>(historyWordCount_, words.size());
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(to), word);
            ++historyWordCount_;
        }
    }
}
