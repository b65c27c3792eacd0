/*
 * Tests Label sizing through the fixed measurer, AttributedLabel sizing by the fonts of its runs,
 * and ImageView frames, touch flags and frame animation.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// With the fixed measurer an ASCII character is 0.5 em wide, any other 1 em; lines are 1.2 em.
TEST(Label, SizesToFitThroughTheMeasurer) {
    struct Case {
        const char* name;
        std::string text;
        int lines;
        float width;  // current width before fitting
        Size fitted;
    } cases[] = {
        {"one line takes its natural width", "abcd", 1, 10, {20, 12}},
        {"one line ignores the current width", "北京市海淀区", 1, 30, {60, 12}},
        {"several lines wrap at the current width", "北京市海淀区", 0, 30, {30, 24}},
        {"limited lines", "北京市海淀区中关村", 2, 30, {30, 24}},
        {"empty text has no size", "", 0, 30, {0, 0}},
    };
    for (auto& c : cases) {
        UiDriver ui;
        auto l = make<Label>(Rect(5, 6, c.width, 100));
        l->font = Font::system(10);
        l->text = c.text;
        l->numberOfLines = c.lines;
        l->sizeToFit();
        // Fitting keeps the origin (5, 6) and changes only the size.
        EXPECT_EQ(l->frame(), Rect(Point{5, 6}, c.fitted)) << c.name;
    }
}

TEST(Label, AttributedTextSizesByItsRuns) {
    UiDriver ui;
    auto l = make<AttributedLabel>(Rect(0, 0, 100, 10));
    l->font = Font::system(10);
    AttributedString s("ab北京");
    // The range counts characters, not UTF-8 bytes: the expected width of 50 only works if 北京 gets
    // the 20-point font.
    s.setFont(Range{2, 2}, Font::system(20));
    l->setAttributedText(s);
    l->sizeToFit();
    // Width 50 = "ab" at 2 × 5 plus 北京 at 2 × 20. Height 24 = 1.2 × 20, taken from the largest
    // font on the line.
    EXPECT_EQ(l->frame().size, (Size{50, 24}));
    EXPECT_EQ(l->text, "ab北京");
}

TEST(Label, ImageViewsAndLabelsTakeNoTouchesAndSizeToTheirImage) {
    UiDriver ui;
    auto image = Image::blank(Size{24, 16})->named("icon");
    auto iv = make<ImageView>(image);
    // The frame takes the image's size and puts its origin at zero.
    EXPECT_EQ(iv->frame(), Rect(0, 0, 24, 16));
    EXPECT_FALSE(iv->userInteractionEnabled);
    EXPECT_FALSE(make<Label>()->userInteractionEnabled);
    iv->animationImages = {Image::blank(Size{1, 1})->named("f0"), Image::blank(Size{1, 1})->named("f1"),
                           Image::blank(Size{1, 1})->named("f2")};
    iv->animationDuration = 1.2;
    iv->startAnimating();
    EXPECT_TRUE(iv->isAnimating());
    ui.advance(0.5);
    // 1.2 seconds over three frames gives 0.4 seconds each, so at 0.5 seconds the second frame,
    // f1, is shown.
    EXPECT_EQ(iv->displayedImage()->name(), "f1");
    iv->stopAnimating();
    // Stopping shows the still image again.
    EXPECT_EQ(iv->displayedImage()->name(), "icon");
}

}  // namespace
