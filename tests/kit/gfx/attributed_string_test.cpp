#include "kit/gfx/attributed_string.h"

#include <gtest/gtest.h>

namespace {

using StyleRun = kit::AttributedString::Run;

TEST(AttributedStringTest, RunsFollowUtf16RangesAndNeverSplitAPair) {
    // "A", U+1F600 (a surrogate pair), "B", "北": five UTF-16 units, nine bytes.
    kit::AttributedString s("A\U0001F600B\u5317");
    ASSERT_EQ(s.length(), 5u);
    const kit::Color red = kit::Color::red();

    s.setColor({2, 1}, red);  // starts inside the pair: moves back to the pair's start
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1], (StyleRun{{1, 2}, {}, red}));

    s.setFont({3, 100}, kit::Font::boldSystem(12));  // clipped to the text
    EXPECT_EQ(s.attributesAt(4).font, kit::Font::boldSystem(12));
    EXPECT_FALSE(s.attributesAt(0).font.has_value());

    auto style = s.styleRuns(kit::Font::system(10), kit::Color::black());
    ASSERT_EQ(style.size(), 3u);
    EXPECT_EQ(style[0].begin, 0u);
    EXPECT_EQ(style[1].begin, 1u);
    EXPECT_EQ(style[1].end, 5u);
    EXPECT_EQ(style[1].color, red);
    EXPECT_EQ(style[2].end, 9u);
    EXPECT_EQ(style[2].font, kit::Font::boldSystem(12));
}

TEST(AttributedStringTest, EqualNeighboursMergeAndBadRangesDoNothing) {
    kit::AttributedString s("abcdef");
    s.setColor({0, 2}, kit::Color::red());
    s.setColor({2, 2}, kit::Color::red());
    ASSERT_EQ(s.runs().size(), 2u);
    EXPECT_EQ(s.runs()[0].range, (kit::AttributedString::Range{0, 4}));

    auto before = s.runs();
    s.setColor({6, 3}, kit::Color::gray());
    s.setColor({}, kit::Color::gray());  // not found
    s.setColor({1, 0}, kit::Color::gray());
    EXPECT_EQ(s.runs(), before);

    s.append("gh", kit::Font::system(9));
    EXPECT_EQ(s.length(), 8u);
    EXPECT_EQ(s.attributesAt(7).font, kit::Font::system(9));
    s.setText("x");
    EXPECT_EQ(s.runs(), (std::vector<StyleRun>{{{0, 1}, {}, {}}}));
}

TEST(FontTest, NamesSplitIntoFamilyAndStyle) {
    EXPECT_EQ(kit::Font::named("Helvetica-Bold", 14), (kit::Font{"Helvetica", 14, true, false}));
    EXPECT_EQ(kit::Font::named("HelveticaNeue", 12), (kit::Font{"HelveticaNeue", 12, false, false}));
    EXPECT_EQ(kit::Font::named("Heiti SC", 12).family, "Heiti SC");
    EXPECT_EQ(kit::Font::named("Helvetica-BoldOblique", 9).name(), "Helvetica-BoldOblique");
    EXPECT_EQ(kit::Font::boldSystem(13).name(), "Helvetica-Bold");
}

}  // namespace
