// Keyword labels: RTLabel styling, FontLabel ranges, caption rows and strike-through drawing.
#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view_renderer.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "tests/support/view_facts.h"
#include "ui/labels/font_label.h"
#include "ui/labels/qx_text_view.h"
#include "ui/labels/rt_label.h"
#include "ui/labels/strike_through_label.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

class KeywordLabelsTest : public ::testing::Test {
protected:
    KeywordLabelsTest() { env.make(); }
    UiDriver ui;
    LightContext env;
};

const kit::Color kRed = kit::Color::red();

// Start units of the stretches coloured red.
std::vector<size_t> redStarts(const kit::AttributedString& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.length(); ++i)
        if (s.attributesAt(i).color == kRed && (i == 0 || s.attributesAt(i - 1).color != kRed)) starts.push_back(i);
    return starts;
}

TEST_F(KeywordLabelsTest, RTLabelStylesEachKeywordAfterThePreviousOne) {
    struct Case {
        std::vector<std::string> keywords;
        std::vector<size_t> styled;
    } cases[] = {
        {{"Bus", "Stop"}, {0, 7}},
        {{"stop", "bus"}, {7}},       // the second lies before the first match
        {{"bus", "bus"}, {0}},        // "bus" occurs once
        {{"STOP"}, {7}},              // other letter case
        {{"none", "bus"}, {0}},
    };
    for (const Case& c : cases) {
        RTLabel label({0, 0, 200, 40});
        label.setText("bus to stop", kit::Font::system(14), kit::Color::black());
        label.setKeyWordTextArray(c.keywords, kit::Font::boldSystem(16), kRed);
        EXPECT_EQ(redStarts(label.resultAttributedString), c.styled);
    }
}

TEST_F(KeywordLabelsTest, RTLabelKeepsItsTextForAnEmptyOneAndClampsKeywords) {
    RTLabel label({0, 0, 200, 40});
    label.setText("公交站", kit::Font::system(14), kit::Color::black());
    label.setText("", kit::Font::system(20), kRed);
    EXPECT_EQ(label.text, "公交站");
    EXPECT_EQ(label.resultAttributedString.text(), "公交站");
    // A styled text shorter than the label's text: the keyword is cut at its end.
    label.setResultAttributedString(kit::AttributedString("公交"));
    label.setKeyWordText("交站", kit::Font::system(14), kRed);
    EXPECT_EQ(redStarts(label.resultAttributedString), std::vector<size_t>{1});
    EXPECT_EQ(label.resultAttributedString.length(), 2u);
}

TEST_F(KeywordLabelsTest, RTLabelDrawsOnlyLinesThatFit) {
    RTLabel label({0, 0, 60, 20});
    label.setText("one two three four five", kit::Font::system(10), kit::Color::black());
    kit::FixedTextMeasurer measurer;
    EXPECT_EQ(label.layout(measurer).lines.size(), 1u);
    label.setFrame({0, 0, 60, 100});
    EXPECT_GT(label.layout(measurer).lines.size(), 1u);
    EXPECT_TRUE(kit::ViewRenderer::render(label, 1));
}

// A film's facts and a route's steps size their labels to the text: measured in the label's
// default 17-point font, a 13-point text looked cut or too wide.
TEST_F(KeywordLabelsTest, RTLabelSizesInItsTextsFont) {
    RTLabel label({0, 0, 100, 0});
    label.numberOfLines = 0;
    label.setText("主演：演员甲 演员乙 演员丙", kit::Font::system(13), kRed);
    label.setKeyWordText("主演：", kit::Font::system(13), kit::Color::black());
    kit::TextMeasurer& m = kit::Application::shared().textMeasurer();
    EXPECT_EQ(label.font.size, 13);
    EXPECT_EQ(label.textColor, kRed);
    const kit::Size expected = m.measure(label.text, kit::Font::system(13), 100, 0, kit::LineBreakMode::WordWrap);
    EXPECT_EQ(label.sizeThatFits({100, 1000}).height, expected.height);
}

TEST_F(KeywordLabelsTest, ScreenFactsReadAnRTLabelAsItDrawsItsStyledText) {
    // The label's plain text is longer than what it draws; the drawn text wraps within its width.
    auto label = std::make_shared<RTLabel>(kit::Rect{0, 0, 120, 40});
    label->text = "沿一条很长很长很长的路行驶九百米然后右转进入另一条路";
    label->setResultAttributedString(kit::AttributedString("沿体育西路行驶九百米"));
    label->font = kit::Font::system(13);
    const std::string whole = testing_support::viewFacts(*label);
    EXPECT_EQ(whole.find(" cut"), std::string::npos) << whole;
    EXPECT_NE(whole.find("need=120x40"), std::string::npos) << whole;
    // Lines below its height are left out: that is a cut.
    label->setFrame({0, 0, 40, 20});
    EXPECT_NE(testing_support::viewFacts(*label).find(" cut"), std::string::npos);
}

TEST_F(KeywordLabelsTest, FontLabelRecordsExactMatchesFromTheStart) {
    struct Case {
        std::optional<std::string> keyword;
        size_t start;
        std::vector<kit::Range> recorded;
    } cases[] = {
        {std::string("b"), 0, {{1, 1}}},
        {std::string("b"), 2, {}},
        {std::string("B"), 0, {}},
        {std::nullopt, 0, {}},
    };
    for (const Case& c : cases) {
        FontLabel label(kit::Color::black(), kRed);
        label.setUILabelText("abc", c.keyword ? &*c.keyword : nullptr, c.start);
        ASSERT_EQ(label.list.size(), c.recorded.size());
        for (size_t i = 0; i < c.recorded.size(); ++i) {
            EXPECT_EQ(label.list[i].location, c.recorded[i].location);
            EXPECT_EQ(label.list[i].length, c.recorded[i].length);
        }
    }
    FontLabel plain(kit::Color::black(), std::nullopt);
    std::string keyword = "b";
    plain.setUILabelText("abc", &keyword, 0);
    EXPECT_TRUE(redStarts(plain.illuminatedString("abc", kit::Font::system(12))).empty());
    EXPECT_EQ(redStarts(FontLabel(kit::Color::black(), kRed).illuminatedString("abc", kit::Font::system(12))),
              std::vector<size_t>{});
}

TEST_F(KeywordLabelsTest, CaptionRowSpreadsItsCharacters) {
    struct Case {
        std::optional<std::string> caption;
        std::vector<float> xs;  // characters, then the colon
        float width;
    } cases[] = {
        {std::string("姓名"), {0, 45, 60}, 75},
        {std::string("姓名："), {0, 45, 60}, 75},
        {std::string("证件号码"), {0, 15, 30, 45, 60}, 75},
        {std::string("证件号码类型"), {0, 15, 30, 45, 60}, 75},
        {std::string("姓"), {0, 15}, 75},
        {std::string(""), {}, 60},
    };
    for (const Case& c : cases) {
        auto row = QXTextView::initWithContent(&*c.caption, 15, 4);
        ASSERT_TRUE(row);
        std::vector<float> xs;
        for (const auto& v : row->subviews()) xs.push_back(v->frame().origin.x);
        EXPECT_EQ(xs, c.xs) << *c.caption;
        EXPECT_EQ(row->frame().size, (kit::Size{c.width, 18})) << *c.caption;
    }
    EXPECT_FALSE(QXTextView::initWithContent(nullptr, 15, 4));
}

TEST_F(KeywordLabelsTest, StrikeThroughCrossesTheInsetText) {
    InsetsLabel label({0, 0, 40, 20}, {0, 10, 0, 10});
    label.textColor = kit::Color::black();
    auto image = kit::ViewRenderer::render(label, 1);
    ASSERT_TRUE(image);
    EXPECT_GT(image->colorAt(20, 10).a, 0.4f);
    EXPECT_LT(image->colorAt(5, 10).a, 0.1f) << "outside the insets";
    label.drawStrikeThrough = false;
    EXPECT_LT(kit::ViewRenderer::render(label, 1)->colorAt(20, 10).a, 0.1f);
}

}  // namespace
