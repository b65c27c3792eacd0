// Suggestions while typing (history matches first, then the city lexicon's words) and the
// lexicon download: resume parameters, chunked answers, refusals, failures and the once-per-run
// marking of a city.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "search/requests/suggest_word_request.h"
#include "search/stores/suggest_word.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/cake_writer.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/suggest_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;
using WordList = ::SuggestWord::WordList;

constexpr const char* kLexiconPath = "/suggest_lexicon";

const std::vector<std::pair<std::string, uint16_t>> kOldWords{{"美食街", 9}, {"美食城", 8}, {"美术馆", 7}};
const std::vector<std::pair<std::string, uint16_t>> kNewWords{{"美食广场", 9}, {"美食街", 8}, {"火锅城", 5}};

class SuggestWordsTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);
        city = context->mapEngine()->getCityIdFromCityName(std::string("广州"));
        ASSERT_GT(city, 0);
        folder = kit::Paths::documents() / "mapdata" / *context->mapEngine()->getProvincePinYinNameByCityId(city);
        std::filesystem::create_directories(folder);
        suggest = std::make_shared<::SuggestWord>();
    }
    void storeLexicon(uint32_t revision, const std::vector<std::pair<std::string, uint16_t>>& words) {
        std::vector<testing_support::SuggestWord> entries;
        for (const auto& [text, weight] : words) entries.push_back({gb18030(text), 0, weight, weight, 0});
        writeSuggestLists(folder.string(), city, buildSuggestLists(revision, entries));
    }
    std::filesystem::path downloadFile() const { return folder / std::to_string(city); }
    WordList lookUp(const std::string& key, const WordList& history, int type = 2) {
        WordList words;
        suggest->getSuggestWordWithKey(&key, &words, type, &history, city);
        return words;
    }
    void waitForDownloadEnd() {
        ASSERT_TRUE(waitFor([&] { return !suggest->suggestWordRequest()->downloading(); }));
    }
    std::vector<uint8_t> fullAnswer(uint16_t code = 200) {
        auto package = lexiconPackage(2, kNewWords);
        return lexiconCake(code, package);
    }

    int city = 0;
    std::filesystem::path folder;
    std::shared_ptr<::SuggestWord> suggest;
};

TEST_F(SuggestWordsTest, HistoryMatchesComeFirstThenTheLexiconWords) {
    storeLexicon(1, kOldWords);
    server.script(kLexiconPath, Answer::hold());
    const std::string clear = AuxiliaryFunc::languageText("clearData");
    struct Case {
        std::string key;
        WordList history;
        int type;
        WordList expected;
        int historyCount;
    };
    const Case cases[] = {
        // A history word also found by the engine moves up with type 2, stays put with type 0.
        {"美食", {"美食城", "美丽", clear}, 2, {"美食城", "美食街"}, 1},
        {"美食", {"美食城", "美丽", clear}, 0, {"美食街", "美食城"}, 0},
        // Case-insensitive prefix, at most three, newest first; an entry with an address is used
        // whole, one with a position only gives its word.
        {"ab",
         {"ABC", "xab", "a", "abd-SPERATOR-家-SPERATOR-{1, 2}", "abe-SPERATOR--SPERATOR-{3, 4}", "abf", clear},
         2,
         {"ABC", "abd-SPERATOR-家-SPERATOR-{1, 2}", "abe"},
         3},
        // The clear row never appears, whatever it starts with.
        {clear.substr(0, 6), {clear}, 2, {}, 0},
        {"", {"美食城", clear}, 2, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookUp(c.key, c.history, c.type), c.expected) << c.key << " type " << c.type;
        EXPECT_EQ(suggest->historyWordCount(), c.historyCount) << c.key;
    }
    // Nothing at all without a key, a list or a history.
    WordList words;
    const std::string key = "美";
    EXPECT_EQ(suggest->getSuggestWordWithKey(nullptr, &words, 2, &words, city), nullptr);
    EXPECT_EQ(suggest->getSuggestWordWithKey(&key, nullptr, 2, &words, city), nullptr);
    EXPECT_EQ(suggest->getSuggestWordWithKey(&key, &words, 2, nullptr, city), nullptr);
    // One download for the city however often it is asked while it runs.
    EXPECT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    EXPECT_EQ(server.receivedCount(kLexiconPath), 1u);
}

TEST_F(SuggestWordsTest, AResumedDownloadSendsWhatTheFileHolds) {
    struct Case {
        bool lexiconStored;
        std::vector<uint8_t> partial;
        std::string lr, rs;
        std::optional<std::string> nr;
        size_t leftBytes;
    };
    const Case cases[] = {
        {true, {7, 0, 0, 0, 1, 2, 3, 4, 5, 6}, "1", "10", "7", 10},
        {true, {1, 2, 3}, "1", "0", std::nullopt, 0},
        {true, {0, 0, 0, 0, 9}, "1", "5", std::nullopt, 5},
        // Without a lexicon the package comes from its start: a leftover file is emptied.
        {false, {7, 0, 0, 0, 1, 2}, "0", "0", std::nullopt, 0},
    };
    server.script(kLexiconPath, Answer::status(500));
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.lexiconStored) storeLexicon(1, kOldWords);
        writeFileBytes(downloadFile().string(), c.partial);
        const size_t before = server.receivedCount(kLexiconPath);
        suggest->updateCitySuggestWord(city);
        waitForDownloadEnd();
        auto sent = server.received(kLexiconPath);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_FALSE(sent.back().enciphered);
        EXPECT_EQ(sent.back().parameter("at"), "is");
        EXPECT_EQ(sent.back().parameter("v"), "2");
        EXPECT_EQ(sent.back().parameter("c"), std::to_string(city));
        EXPECT_EQ(sent.back().parameter("lr"), c.lr);
        EXPECT_EQ(sent.back().parameter("rs"), c.rs);
        EXPECT_EQ(sent.back().parameter("nr"), c.nr);
        // A failed download keeps its bytes for the next resume.
        EXPECT_EQ(std::filesystem::file_size(downloadFile()), c.leftBytes);
        EXPECT_TRUE(suggest->needToRequest(city));
    }
}

TEST_F(SuggestWordsTest, AChunkedAnswerIsAppliedAndTheCityIsDoneForThisRun) {
    storeLexicon(1, kOldWords);
    const auto answer = fullAnswer();
    // The first chunk ends inside the cake's head, the second inside the package.
    server.script(kLexiconPath, Answer::chunks(cutAt(answer, {5, 40})));
    EXPECT_EQ(lookUp("美食", {}), (WordList{"美食街", "美食城"}));
    waitForDownloadEnd();
    EXPECT_FALSE(suggest->needToRequest(city));
    EXPECT_FALSE(std::filesystem::exists(downloadFile()));
    EXPECT_EQ(context->mapEngine()->getRevisionWithCityId(city, folder.string()), 2u);
    EXPECT_EQ(lookUp("美食", {}), (WordList{"美食广场", "美食街"}));
    EXPECT_EQ(server.receivedCount(kLexiconPath), 1u);
}

TEST_F(SuggestWordsTest, AnswersThatEndTheDownloadWithoutAPackage) {
    struct Case {
        const char* name;
        Answer answer;
        bool cityDone;
        bool fileKept;
    };
    const auto package = lexiconPackage(2, kNewWords);
    const auto refused = lexiconCake(400, package);
    const auto unauthorised = lexiconCake(401, package);
    const std::vector<uint8_t> noResponseItem = [&] {
        CakeWriter cake;
        cake.byteStream(package);
        return cake.bytes();
    }();
    const std::vector<Case> cases = {
        {"up to date", Answer::raw(lexiconCake(204, {}, false)), true, false},
        {"400 mid-stream", Answer::chunks(cutAt(refused, {8, 60})), false, false},
        {"401", Answer::chunks(cutAt(unauthorised, {30})), false, false},
        {"dropped", Answer::chunks(cutAt(fullAnswer(), {30, 60}), true), false, true},
        {"no response item", Answer::raw(noResponseItem), false, false},
        {"error page", Answer::status(503), false, true},
    };
    for (const Case& c : cases) {
        suggest = std::make_shared<::SuggestWord>();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        storeLexicon(1, kOldWords);
        writeFileBytes(downloadFile().string(), {9, 0, 0, 0, 1});
        server.script(kLexiconPath, c.answer);
        suggest->updateCitySuggestWord(city);
        waitForDownloadEnd();
        EXPECT_EQ(!suggest->needToRequest(city), c.cityDone) << c.name;
        EXPECT_EQ(std::filesystem::exists(downloadFile()), c.fileKept) << c.name;
        // The stored lexicon never changes without a complete package.
        EXPECT_EQ(context->mapEngine()->getRevisionWithCityId(city, folder.string()), 1u) << c.name;
    }
    // A city still due is asked for again at its next lookup.
    const size_t before = server.receivedCount(kLexiconPath);
    lookUp("美", {});
    waitForDownloadEnd();
    EXPECT_EQ(server.receivedCount(kLexiconPath), before + 1);
}

TEST_F(SuggestWordsTest, TheCakeHeadIsBufferedHoweverTheFirstChunksAreCut) {
    storeLexicon(1, kOldWords);
    server.script(kLexiconPath, Answer::hold());
    const auto package = lexiconPackage(2, kNewWords);
    const auto answer = lexiconCake(200, package);
    for (size_t first : {size_t{1}, size_t{5}, size_t{17}, size_t{18}, size_t{30}}) {
        std::filesystem::remove(downloadFile());
        auto request = std::make_shared<SuggestWordRequest>(std::weak_ptr<void>(), nullptr);
        ASSERT_EQ(request->updateSuggestWordWithCityID(city), 0);
        for (const auto& piece : cutAt(answer, {first, first + 1, first + 7})) request->parseServerData(piece);
        EXPECT_EQ(request->responseCode, 200) << first;
        EXPECT_EQ(readFileBytes(downloadFile().string()), package) << first;
    }
    // The province must be known.
    auto request = std::make_shared<SuggestWordRequest>(std::weak_ptr<void>(), nullptr);
    EXPECT_EQ(request->updateSuggestWordWithCityID(99999), -1);
    EXPECT_FALSE(request->downloading());
}

}  // namespace
