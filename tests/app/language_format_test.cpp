#include <gtest/gtest.h>

#include "context/language_format.h"

namespace {

using LanguageFormat::format;

TEST(LanguageFormat, FillsOnlyTheSpecifiersItsArgumentsTake) {
    struct Case {
        const char* text;
        std::string (*fill)(const char*);
        std::string expected;
    } cases[] = {
        {"经过%d站", [](const char* t) { return format(t, {int32_t{5}}); }, "经过5站"},
        {"全程%lld米", [](const char* t) { return format(t, {int64_t{-9000000000}}); }, "全程-9000000000米"},
        {"全程%.1f公里", [](const char* t) { return format(t, {12.36}); }, "全程12.4公里"},
        {"%0.2f", [](const char* t) { return format(t, {1.5}); }, "1.50"},
        {"%f", [](const char* t) { return format(t, {1.5}); }, "1.500000"},
        {"本城市暂无%@信息", [](const char* t) { return format(t, {std::string("酒店")}); }, "本城市暂无酒店信息"},
        {"%@→%@", [](const char* t) { return format(t, {std::string("A"), std::string("%d")}); }, "A→%d"},
        {"100%% %d", [](const char* t) { return format(t, {int32_t{3}}); }, "100% 3"},
        // Anything else stands as it is.
        {"经过%d站", [](const char* t) { return format(t, {std::string("x")}); }, "经过%d站"},
        {"经过%d站", [](const char* t) { return format(t, {int64_t{5}}); }, "经过%d站"},
        {"%s%n", [](const char* t) { return format(t, {std::string("x")}); }, "%s%n"},
        {"%d%d", [](const char* t) { return format(t, {int32_t{1}}); }, "%d%d"},
        {"no specifier", [](const char* t) { return format(t, {int32_t{1}}); }, "no specifier"},
        {"%x", [](const char* t) { return format(t, {int32_t{1}}); }, "%x"},
        {"tail %", [](const char* t) { return format(t, {}); }, "tail %"},
        {"%.f", [](const char* t) { return format(t, {1.0}); }, "%.f"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fill(c.text), c.expected) << c.text;
}

}  // namespace
