#include "kit/gfx/text_layout.h"

#include <gtest/gtest.h>

namespace {

using kit::LineBreakMode;

struct WrapCase {
    const char* text;
    float maxWidth;
    int lines;
    LineBreakMode mode;
    std::vector<std::string> expected;
};

// Font size 10 with the fixed measurer: ASCII 5 points, other characters 10, lines 12 high.
TEST(TextLayoutTest, WrapsAndTruncatesLikeALabel) {
    const auto W = LineBreakMode::WordWrap, C = LineBreakMode::CharWrap,
               T = LineBreakMode::TruncateTail, H = LineBreakMode::TruncateHead,
               M = LineBreakMode::TruncateMiddle;
    const WrapCase cases[] = {
        {"Hello world", 0, 1, T, {"Hello world"}},
        {"Hello world", 40, 0, W, {"Hello", "world"}},
        {"Hello world", 40, 1, T, {"Hello\u2026"}},
        {"Hello world", 40, 1, W, {"Hello"}},
        {"Hello world", 55, 1, T, {"Hello world"}},  // exactly fits: no ellipsis
        {"北京市海淀区中关村", 40, 0, W, {"北京市海", "淀区中关", "村"}},
        {"你好，世界", 30, 0, W, {"你好，", "世界"}},
        {"你好，世界", 20, 0, W, {"你", "好，", "世界"}},  // the comma never starts a line
        {"Go 北京 now", 30, 0, W, {"Go 北", "京 now"}},
        {"abcdefghij", 20, 0, W, {"abcd", "efgh", "ij"}},  // a word wider than the line
        {"ab cdef", 20, 0, W, {"ab", "cdef"}},
        {"ab cdef", 20, 0, C, {"ab c", "def"}},
        {"a\nb", 0, 0, W, {"a", "b"}},
        {"a\r\n\nb", 0, 0, W, {"a", "", "b"}},
        {"one two three four", 40, 2, T, {"one two", "three\u2026"}},
        {"one\ntwo", 0, 1, T, {"one\u2026"}},
        {"北京市海淀区", 35, 1, T, {"北京\u2026"}},
        {"abc", 12, 1, T, {"\u2026"}},
        {"Hello world", 40, 1, H, {"\u2026world"}},
        {"Hello world", 40, 1, M, {"Hel\u2026rld"}},
        {"北京市海淀区", 35, 1, M, {"北\u2026区"}},
        {"Hello world", 60, 1, M, {"Hello world"}},
        {"", 40, 0, W, {}},
    };
    kit::FixedTextMeasurer measurer;
    for (const WrapCase& c : cases) {
        kit::TextLayoutOptions options;
        options.maxWidth = c.maxWidth;
        options.lines = c.lines;
        options.lineBreak = c.mode;
        auto layout = kit::TextLayout::make(c.text, kit::Font::system(10), kit::Color::black(),
                                            measurer, options);
        EXPECT_EQ(layout.lineTexts(), c.expected) << c.text << " in " << c.maxWidth;
        for (const auto& line : layout.lines) {
            if (c.maxWidth > 0) {
                EXPECT_LE(line.width, c.maxWidth) << c.text;
            }
        }
    }
}

TEST(TextLayoutTest, MeasuresWidestLineAndLineHeights) {
    kit::FixedTextMeasurer m;
    kit::Font f = kit::Font::system(10);
    EXPECT_EQ(m.measure("Hello world", f), (kit::Size{55, 12}));
    EXPECT_EQ(m.measure("Hello world", f, 40, 0, LineBreakMode::WordWrap), (kit::Size{25, 24}));
    EXPECT_EQ(m.measure("Hello world", f, 40, 1), (kit::Size{35, 12}));
    EXPECT_EQ(m.measure("", f, 40, 0), (kit::Size{0, 0}));
    // A box 30 high holds two whole lines of 12.
    EXPECT_EQ(m.measureInBox("one two three four", f, {40, 30}), (kit::Size{35, 24}));
    EXPECT_EQ(m.measureInBox("one two three four", f, {40, 5}), (kit::Size{35, 12}));
}

TEST(TextLayoutTest, ScriptedWidthsDecideWhetherALineFits) {
    kit::ScriptedTextMeasurer m;
    m.setWidth("Hello world", 100);
    kit::Font f = kit::Font::system(10);
    EXPECT_EQ(m.measure("Hello world", f).width, 100);
    EXPECT_EQ(m.measure("Hello world", f, 120, 1).width, 100);
    // Too wide for 80: broken at the space, each word by its own (fixed) width.
    auto size = m.measure("Hello world", f, 80, 0, LineBreakMode::WordWrap);
    EXPECT_EQ(size, (kit::Size{25, 24}));
}

TEST(TextLayoutTest, RunsKeepTheirFontsAcrossLines) {
    kit::FixedTextMeasurer m;
    kit::AttributedString s("ab cd");
    s.setFont({3, 2}, kit::Font::system(20));
    kit::TextLayoutOptions options;
    options.maxWidth = 25;
    auto layout = kit::TextLayout::make(s, kit::Font::system(10), kit::Color::black(), m, options);
    ASSERT_EQ(layout.lineTexts(), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(layout.lines[0].height, 12);
    EXPECT_EQ(layout.lines[1].height, 24);
    EXPECT_EQ(layout.lines[1].y, 12);
    EXPECT_EQ(layout.lines[1].width, 20);
    EXPECT_EQ(layout.size, (kit::Size{20, 36}));
    EXPECT_EQ(layout.runs[layout.lines[1].pieces[0].run].font.size, 20);
}

// Counts the characters handed to the measurer: the work of a layout, whatever the machine.
class CountingMeasurer : public kit::FixedTextMeasurer {
public:
    size_t bytes = 0;
    float width(std::string_view text, const kit::Font& font) override {
        bytes += text.size();
        return FixedTextMeasurer::width(text, font);
    }
};

TEST(TextLayoutTest, LongWordsBreakBetweenCharactersInWorkLinearInTheirLength) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const std::string ten(10, 'a');
    std::vector<std::string> tens(10, ten);
    std::vector<std::string> framed{"ab"};
    framed.insert(framed.end(), tens.begin(), tens.end());
    framed.push_back("cd");
    std::vector<std::string> spaced(tens.begin(), tens.end() - 1);
    spaced.insert(spaced.begin(), "xy");
    spaced.push_back("aaaaaaa ab");
    const Case cases[] = {
        {std::string(100, 'a'), tens},
        {"ab " + std::string(100, 'a') + " cd", framed},
        {"xy " + std::string(97, 'a') + " ab", spaced},  // the rest of the word shares its last line
        {std::string(100, 'a') + "          ", tens},      // trailing spaces never make a line
    };
    kit::FixedTextMeasurer measurer;
    kit::TextLayoutOptions options;
    options.maxWidth = 50;  // ten ASCII characters at size 10
    for (const Case& c : cases) {
        auto layout = kit::TextLayout::make(c.text, kit::Font::system(10), kit::Color::black(), measurer, options);
        EXPECT_EQ(layout.lineTexts(), c.expected) << c.text;
    }

    // A pasted text without a space: every line is full, and the measuring grows with the text,
    // not with its square.
    const size_t length = 40000;
    CountingMeasurer counting;
    options.maxWidth = 100;
    auto layout = kit::TextLayout::make(std::string(length, 'x'), kit::Font::system(10), kit::Color::black(),
                                        counting, options);
    ASSERT_EQ(layout.lines.size(), length / 20);
    for (const auto& line : layout.lines) ASSERT_EQ(line.text(), std::string(20, 'x'));
    EXPECT_LT(counting.bytes, 20 * length);
}

}  // namespace
