#include "kit/gfx/pango_text_measurer.h"

#include <gtest/gtest.h>

#include "kit/gfx/font_config.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "tests/support/source_paths.h"

namespace {

TEST(PangoTextTest, MeasuresLatinAndChineseWithTheConfiguredFonts) {
    ASSERT_TRUE(kit::loadFontConfiguration(testing_support::sourceResources() + "/fonts.conf"));
    EXPECT_FALSE(kit::loadFontConfiguration("/nonexistent/fonts.conf"));
    kit::PangoTextMeasurer m;
    float w10 = m.width("Hello", kit::Font::system(10));
    float w20 = m.width("Hello", kit::Font::system(20));
    EXPECT_GT(w10, 10);
    EXPECT_NEAR(w20, 2 * w10, 0.5f);
    EXPECT_GT(m.width("Hello", kit::Font::boldSystem(20)), w20);
    // The configuration maps the family names screens use, bold included.
    EXPECT_FLOAT_EQ(m.width("Hello", kit::Font{"Helvetica-Bold", 20}), m.width("Hello", kit::Font::boldSystem(20)));
    EXPECT_FLOAT_EQ(m.width("Hello", kit::Font{"HelveticaNeue", 20}), w20);
    // Chinese falls back glyph by glyph to the CJK font, whose ideographs are one em wide.
    EXPECT_NEAR(m.width("北京", kit::Font::named("Heiti SC", 20)), 40, 1);
    EXPECT_NEAR(m.width("北京", kit::Font::system(20)), 40, 1);
    EXPECT_GT(m.lineHeight(kit::Font::system(20)), 20);
    EXPECT_GT(m.ascent(kit::Font::system(20)), 10);
    // Damaged bytes are measured as replacement characters, not rejected.
    EXPECT_GT(m.width("a\xff" "b", kit::Font::system(20)), m.width("ab", kit::Font::system(20)));

    size_t cached = m.cachedWidths();
    m.width("Hello", kit::Font::system(10));
    EXPECT_EQ(m.cachedWidths(), cached);
}

TEST(PangoTextTest, LongTextsKeepTheCacheBounded) {
    // A pasted text measured after every keystroke: the remembered bytes stay bounded.
    kit::PangoTextMeasurer m;
    std::string text(600'000, 'a');
    for (int i = 0; i < 8; ++i) {
        text[size_t(i)] = 'b';
        m.width(text, kit::Font::system(10));
    }
    EXPECT_LT(m.cachedWidths(), 8u);
}

TEST(PangoTextTest, DrawsEachWordWhereTheLayoutPutsIt) {
    kit::ImageContext ic({120, 30});
    auto& g = ic.context();
    g.setFillColor(kit::Color::whiteColor());
    g.fillRect(kit::Rect(0, 0, 120, 30));
    auto layout = g.drawText("Hi 北京", kit::Rect(0, 0, 120, 30), kit::Font::system(20),
                             kit::Color::black(), kit::TextAlignment::Right);
    ASSERT_EQ(layout.lines.size(), 1u);
    auto image = ic.image();
    auto inkIn = [&](int x0, int x1) {
        int dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = x0; x < x1; ++x)
                if ((image->pixel(x, y) & 0xFF) < 0x60) ++dark;
        return dark;
    };
    int left = int(120 - layout.size.width);
    EXPECT_EQ(inkIn(0, left - 1), 0);
    EXPECT_GT(inkIn(left, left + 20), 10);      // "Hi"
    EXPECT_GT(inkIn(120 - 40, 120 - 20), 20);   // "北"
    EXPECT_GT(inkIn(120 - 20, 120), 20);        // "京"
}

}  // namespace
