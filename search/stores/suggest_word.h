// Suggestions for the words being typed: matching history words first, then the city
// lexicon's words, whose download it keeps current once per city and run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"

class SuggestWordRequest;

class SuggestWord : public std::enable_shared_from_this<SuggestWord> {
public:
    using WordList = std::vector<std::string>;
    static constexpr int kMaxHistoryWords = 3;

    SuggestWord();
    ~SuggestWord();

    // Fills `words`: up to three history entries that begin with the key (ignoring case),
    // newest first, then the engine's words of the city. Nothing without a key or lists.
    // Type 2 moves an engine word that is also a history match up into the history block.
    WordList* getSuggestWordWithKey(const std::string* key, WordList* words, int type,
                                    const WordList* history, int cityId);
    int historyWordCount() const { return historyWordCount_; }
    // The positions (x longitude, y latitude) of the lexicon words of the latest lookup, in
    // their order: suggestion i of that lookup stands at wordLocations()[i].
    const std::vector<kit::Point>& wordLocations() const { return wordLocations_; }
    // Starts the city's lexicon download when it is due.
    void updateCitySuggestWord(int cityId);
    bool needToRequest(int cityId) const;
    // The download's finish: the city is up to date for this run; the next lookup reopens it.
    void finishRequestWithCityId(const std::string& cityId);

    const std::shared_ptr<SuggestWordRequest>& suggestWordRequest();
    int lastCid() const { return lastCid_; }

private:
    void fillSuggestWordArray(WordList& words, const std::string& key, int type);
    int getSuggestWordArray(const std::string& key, int type);
    void searchHistoryWordWithKey(const std::string& key, const WordList& history, WordList& words, int type);

    std::map<std::string, std::string> cidUpdatedDic;
    int lastCid_ = -1;
    int c = 0;
    int historyWordCount_ = 0;
    std::vector<kit::Point> wordLocations_;
    std::shared_ptr<SuggestWordRequest> suggestWordRequest_;
};
