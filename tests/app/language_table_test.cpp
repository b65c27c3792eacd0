#include "context/language_config.h"

#include "kit/base/paths.h"
#include "tests/support/source_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setResources(testing_support::sourceResources()); }
    void TearDown() override { kit::Paths::reset(); }
};

// Every key the program looks up, found by the look-up call in the product sources.
std::set<std::string> keysNamedInSources() {
    fs::path root = fs::path(testing_support::sourceResources()).parent_path();
    const std::regex lookUp(R"(languageConfig(\(\))?\s*->\s*getConfigStringValueFromKey\(\s*\"([^\"]*)\")");
    std::set<std::string> keys;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const auto name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build") || name == "tests")) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), lookUp), end; m != end; ++m)
            keys.insert((*m)[2].str());
    }
    return keys;
}

TEST_F(LanguageTableTest, EveryKeyTheProgramNamesHasAText) {
    auto table = LanguageConfig::load();
    ASSERT_GT(table->dictionary().size(), 300u);
    for (const auto& key : keysNamedInSources())
        EXPECT_TRUE(table->getConfigStringValueFromKey(key).has_value()) << "missing language key " << key;
    for (const auto& [key, text] : table->dictionary()) EXPECT_FALSE(text.empty()) << key;
    EXPECT_EQ("北京", table->getConfigStringValueFromKey("beiJing"));
}

TEST_F(LanguageTableTest, FormatTextsTakeExactlyTheArgumentsTheirCallersPass) {
    auto table = LanguageConfig::load();
    struct Case {
        const char* key;
        std::vector<std::string> conversions;
    } cases[] = {
        {"transferTimes", {"%d"}},         {"acrossNumStop", {"%d"}},   {"needInputWord", {"%d"}},
        {"totalWord", {"%d"}},             {"fetchVerifyCode", {"%d"}}, {"totalMeter", {"%lld"}},
        {"totalKiloMeter", {"%.1f"}},      {"deleteMapTip", {"%@"}},    {"thisCityNoSearchResult", {"%@"}},
        {"fromStartToEnd", {"%@", "%@"}},  {"fromStartToEndByBus", {"%@", "%@"}},
        {"fromStartToEndByCar", {"%@", "%@"}}, {"fromStartToEndByFoot", {"%@", "%@"}},
    };
    const std::regex conversion(R"(%(\.[0-9]+)?(lld|d|f|@))");
    for (const auto& c : cases) {
        auto text = table->getConfigStringValueFromKey(c.key);
        ASSERT_TRUE(text) << c.key;
        std::vector<std::string> found;
        for (std::sregex_iterator m(text->begin(), text->end(), conversion), end; m != end; ++m)
            found.push_back(m->str());
        EXPECT_EQ(c.conversions, found) << c.key;
        // No stray percent signs beyond the conversions.
        EXPECT_EQ(c.conversions.size(), size_t(std::count(text->begin(), text->end(), '%'))) << c.key;
    }
}

TEST_F(LanguageTableTest, MissingTableGivesAnEmptyStore) {
    kit::Paths::setResources("/nonexistent-resources");
    auto table = LanguageConfig::load();
    EXPECT_TRUE(table->dictionary().empty());
    EXPECT_FALSE(table->getConfigStringValueFromKey("ok"));
}

}  // namespace
