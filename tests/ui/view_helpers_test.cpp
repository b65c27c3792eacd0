// View helpers: colours, length guards, the keyboard scroll, bordered views, pressed-cell
// buttons, highlighted parts, cells, dictation set-up and the bus-line block.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/services/dictation.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/gfx/image.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "transit/records/bus_line.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/lists/text.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "transit/screens/buslines/bus_line_view_helper.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

class ViewHelpersTest : public ::testing::Test {
protected:
    ViewHelpersTest() { context = &env.make(); }
    UiDriver ui;
    LightContext env;
    KovraMapInit* context = nullptr;
};

// Each case packs red, green and blue as 0xRRGGBB and divides every channel by 255: 0xFF9000 gives
// r 1, g 144/255, b 0. The second case puts 0xAB in the top byte and still expects the same colour
// with alpha 1, so that byte plays no part.
TEST_F(ViewHelpersTest, ColourBits) {
    struct Case {
        uint32_t rgb;
        float r, g, b;
    } cases[] = {{0xFF9000, 1, 144 / 255.f, 0}, {0xABFF9000, 1, 144 / 255.f, 0}, {0x000000, 0, 0, 0},
                 {0x0A0B0C, 10 / 255.f, 11 / 255.f, 12 / 255.f}};
    for (const Case& c : cases) {
        kit::Color color = ViewHelper::getUIColorOfRGBColor(c.rgb);
        EXPECT_EQ(color, (kit::Color{c.r, c.g, c.b, 1})) << std::hex << c.rgb;
        float r, g, b;
        // The out-parameter form must agree with the colour form channel for channel.
        ViewHelper::getRedGreenBlueOfRGBColor(r, g, b, c.rgb);
        EXPECT_EQ((kit::Color{r, g, b, 1}), color);
    }
    // Channels given one by one are also divided by 255 while alpha passes through as given: 51
    // becomes 0.2 and 0.5 stays 0.5.
    EXPECT_EQ(ViewHelper::getUIColorOfRed(255, 0, 51, 0.5f), (kit::Color{1, 0, 51 / 255.f, 0.5f}));
}

// The counts pinned here: each of the two Chinese characters counts 2, giving 4, an ASCII letter
// 1, the empty name 0, the emoji 3, one é 1 and two é 3.
TEST_F(ViewHelpersTest, GuestNameLengths) {
    struct Case {
        std::string name;
        unsigned length;
    } cases[] = {{"张三", 4}, {"ab", 2}, {"张a", 3}, {"", 0}, {"😀", 3}, {"é", 1}, {"éé", 3}};
    for (const Case& c : cases) EXPECT_EQ(ViewHelper::totalLengthForYiLongGuestName(c.name), c.length) << c.name;
}

// Each case asks whether replacing range (location, length) of the field's text with the
// replacement stays within max; under type 0 a Chinese character counts 2. For the first case "张三"
// already counts 4, and adding 李 makes 6, over 4, so it is refused; adding "a" instead makes 5,
// exactly the limit of 5, so it is allowed.
TEST_F(ViewHelpersTest, LengthGuard) {
    kit::TextField field;
    struct Case {
        std::string text;
        kit::Range range;
        std::optional<std::string> replacement;
        unsigned max;
        int type;
        bool allowed;
    } cases[] = {
        {"张三", {2, 0}, std::string("李"), 4, 0, false},  // a third Chinese character
        {"张三", {2, 0}, std::string("a"), 5, 0, true},
        {"张三李", {2, 1}, std::string(""), 4, 0, true},  // deleting into the limit
        {"张三", {2, 0}, std::string("李"), 0, 0, true},   // no maximum
        {"张三", {2, 0}, std::nullopt, 1, 0, true},         // no replacement
        {"张三", {0, 0}, std::string(""), 6, 1, true},      // UTF-8 bytes: 6
        {"张三", {0, 0}, std::string(""), 5, 1, false},
        {"张三", {3, 0}, std::string("a"), 10, 1, false},  // range past the text
        {"张三", {1, 5}, std::string("a"), 10, 1, false},
    };
    // Under type 1 "张三" is already 6 bytes, so even an empty replacement is refused at a limit of
    // 5. A max of 0 or a missing replacement is always allowed, and a range running past the two
    // characters (location 3, or 1 plus length 5) is refused whatever the limit.
    for (const Case& c : cases) {
        field.setText(c.text);
        // A missing replacement goes in as a null pointer, not an empty string.
        EXPECT_EQ(ViewHelper::textField(field, c.range, c.replacement ? &*c.replacement : nullptr, c.max, c.type),
                  c.allowed)
            << c.text << " " << c.range.location << "+" << c.range.length;
    }
}

// setTextField cuts the text to max positions without cutting inside a character: the emoji takes
// positions 3 and 4 of "ab😀c", so a limit of 3 keeps "ab" and a limit of 4 keeps "ab😀"; text
// already short enough is left unchanged.
TEST_F(ViewHelpersTest, MaxLengthNeverSplitsACharacter) {
    kit::TextField field;
    struct Case {
        std::string text;
        unsigned max;
        std::string kept;
    } cases[] = {{"abcdef", 4, "abcd"}, {"ab😀c", 3, "ab"}, {"ab😀c", 4, "ab😀"}, {"ab", 5, "ab"}};
    for (const Case& c : cases) {
        field.setText(c.text);
        ViewHelper::setTextField(field, c.max);
        EXPECT_EQ(field.text(), c.kept) << c.text;
    }
}

TEST_F(ViewHelpersTest, FieldStaysAboveTheKeyboard) {
    // Scroll view 480 high: a 30-point field stays put while its top lies 195 - free points down.
    struct Case {
        float freeSpace;
        bool scrolls;
        float offset;
    } cases[] = {{45, false, 0}, {90, true, 0}, {0, true, 100}, {-40, true, 140}, {150, true, 0}};
    for (const Case& c : cases) {
        // A fresh scroll view per case, 480 high with 2000 of content scrolled to 100, so every
        // case starts from the same offset.
        auto scroll = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        scroll->setContentOffset({0, 100});
        // limit = 480 - 250 - 5 - 30 = 195; free = limit - (fy - offset).
        float fy = 195 - c.freeSpace + 100;
        // fy is in content coordinates; the 100 added to it is the starting offset.
        auto field = std::make_shared<kit::View>(kit::Rect{10, fy, 200, 30});
        scroll->addSubview(field);
        ViewHelper::scrollUIView(*field, *scroll);
        // settle lets any scrolling the helper started finish before the offset is read.
        ui.settle();
        // When the view scrolls, the field's top is brought to the 195 limit: offset = fy - 195 =
        // 100 - free, so free 90 gives 10, free 0 gives 100 and free -40 gives 140; free 150 would
        // give -50, clamped to 0. Without scrolling the offset stays at 100.
        float expected = c.scrolls ? std::max(0.f, fy - 195) : 100;
        EXPECT_FLOAT_EQ(scroll->contentOffset().y, expected) << c.freeSpace;
        if (c.freeSpace == 150) {
            EXPECT_FLOAT_EQ(expected, 0) << "a negative offset becomes 0";
        }
    }
}

// Judging by the frames, the common table insets are 4 on top and 3 left, bottom and right: the
// border moves {10, 20, 100, 50} out by 3 and up by 4 to {7, 16}, grows it by 6 and 7 to 106 × 57,
// and the view sits inside it at {3, 4}.
TEST_F(ViewHelpersTest, BorderViewsWrapTheView) {
    auto view = std::make_shared<kit::View>(kit::Rect{10, 20, 100, 50});
    auto border = ViewGenerator::getBorderViewForView(view, ViewGenerator::getCommonTableEdgeInsets());
    ASSERT_TRUE(border);
    EXPECT_EQ(border->frame(), (kit::Rect{7, 16, 106, 57}));
    EXPECT_EQ(view->frame(), (kit::Rect{3, 4, 100, 50}));
    EXPECT_EQ(view->superview(), border.get());
    EXPECT_TRUE(border->userInteractionEnabled);
    // A null view gives a null border whatever the insets.
    EXPECT_FALSE(ViewGenerator::getBorderViewForView(nullptr, kit::EdgeInsets{}));

    auto inner = std::make_shared<kit::View>(kit::Rect{0, 0, 100, 40});
    // Without insets the border keeps the view's old frame {0, 0, 100, 40} and the view shrinks
    // inside it: it moves to {3, 4} and loses 6 of width but keeps its height of 40.
    auto framed = ViewGenerator::getBorderViewForView(inner);
    EXPECT_EQ(inner->frame(), (kit::Rect{3, 4, 94, 40}));
    EXPECT_EQ(framed->frame(), (kit::Rect{0, 0, 100, 40}));
}

// Unlike the border view above, the decorated view keeps the wrapped view's origin {10, 10} and
// grows only in size, to 106 × 57, while the wrapped view moves to {3, 4} inside it.
TEST_F(ViewHelpersTest, DecorateViewGrowsWithTheWrappedView) {
    auto wrapped = std::make_shared<kit::View>(kit::Rect{10, 10, 100, 50});
    auto decorated = ViewHelper::getBorderedViewOf(wrapped, {4, 3, 3, 3});
    EXPECT_EQ(decorated->frame(), (kit::Rect{10, 10, 106, 57}));
    EXPECT_EQ(wrapped->frame(), (kit::Rect{3, 4, 100, 50}));
    ASSERT_EQ(decorated->subviews().size(), 2u);
    // The border image is the second, topmost subview, drawn over the wrapped view; its
    // interaction is off, so touches pass through to the wrapped view.
    EXPECT_EQ(decorated->subviews()[1], decorated->borderImageView());
    EXPECT_FALSE(decorated->borderImageView()->userInteractionEnabled);
    for (float grown : {10.f, 20.f}) {
        wrapped->setFrame({3, 4, 100, 50 + grown});
        // sizeToFit reads the wrapped view's new height: 50 + 20 gives 77 for both the decorated
        // view and its border image.
        decorated->sizeToFit();
        EXPECT_EQ(decorated->frame(), (kit::Rect{10, 10, 106, 57 + grown}));
        EXPECT_EQ(decorated->borderImageView()->frame().size.height, 57 + grown);
    }
    // getUpdatedView wraps the same origin view, so it comes out at the last grown height of 77,
    // not the first 57.
    auto renewed = decorated->getUpdatedView();
    EXPECT_EQ(renewed->frame(), (kit::Rect{10, 10, 106, 77}));
    EXPECT_EQ(renewed->originView(), wrapped);
}

// The button spans {0, 100, 320, 44}, so (160, 120) lies inside it; each lift counts one tap.
TEST_F(ViewHelpersTest, PressedCellButtonActsOnLiftingInsideOrOutside) {
    int taps = 0;
    auto button = ViewHelper::getCellClickEffectButtonWithFrame({0, 100, 320, 44}, [&](kit::Button&) { ++taps; });
    ui.window().addSubview(button);
    // A 0.1 s press runs the action at once, while the selected colour stays for 0.2 s after the
    // lift; 0.25 s later it is clear.
    ui.press({160, 120}, 0.1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->backgroundColor, context->skin()->cellSelectedColor()) << "still pressed for 0.2 s";
    ui.advance(0.25);
    EXPECT_EQ(button->backgroundColor, kit::Color::clear());
    // Dragging from inside down to y 300, well outside the button, still runs the action, and the
    // colour ends clear.
    ui.drag({160, 120}, {160, 300}, 5, 0.2);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(button->backgroundColor, kit::Color::clear());
}

// Parts match without regard to case and each search starts after the previous match: in "walk to
// bus 12" Walk is found at 0 and Bus at 8, but with bus first only bus at 8 is coloured, since
// walk lies before it; a part absent from the text colours nothing.
TEST_F(ViewHelpersTest, HighlightedPartsFollowOneAnother) {
    kit::Color blue = context->skin()->myPosTextColor();
    struct Case {
        std::vector<std::string> parts;
        std::vector<size_t> coloured;  // start units
    } cases[] = {
        {{"Walk", "Bus"}, {0, 8}},
        {{"bus", "walk"}, {8}},  // the second lies before the first match
        {{"WALK"}, {0}},
        {{"none"}, {}},
    };
    const std::string text = "walk to bus 12";
    for (const Case& c : cases) {
        kit::AttributedString s = ViewHelper::getStepStringWithWholeText(text, &c.parts);
        std::vector<size_t> starts;
        // A run starts where a unit has the highlight colour and the unit before it does not, so
        // one start is collected per coloured run.
        for (size_t i = 0; i < s.length(); ++i)
            if (s.attributesAt(i).color == blue && (i == 0 || s.attributesAt(i - 1).color != blue)) starts.push_back(i);
        EXPECT_EQ(starts, c.coloured);
        // The whole string is set in size 13, highlighted or not.
        EXPECT_EQ(s.attributesAt(0).font->size, 13);
    }
    // With no parts at all, not even the first unit carries a colour.
    EXPECT_FALSE(ViewHelper::getStepStringWithWholeText(text, nullptr).attributesAt(0).color);
}

TEST_F(ViewHelpersTest, CellsAroundSideViewsAndTitles) {
    auto left = std::make_shared<kit::View>(kit::Rect{0, 0, 20, 20});
    // Going by the expectations, the left view sits 8 in, the label starts 8 after its 20 width at
    // 36 and is 320 - 8 - 20 - 8 - 8 = 276 wide, leaving 8 at the right.
    auto cell = ViewHelper::getCellViewWithWidth(320, "中", left, nullptr, 5);
    auto content = cell->addedContentView;
    ASSERT_TRUE(content);
    // One line of system 13 is 15.6 high with the test measurer: 15.6 + 16 + 10.
    EXPECT_FLOAT_EQ(content->frame().size.height, 13 * 1.2f + 26);
    EXPECT_FLOAT_EQ(left->frame().origin.x, 8);
    auto label = std::dynamic_pointer_cast<kit::Label>(content->subviews()[1]);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->frame().origin.x, 36);
    EXPECT_FLOAT_EQ(label->frame().size.width, 320 - 8 - 20 - 8 - 8);
    // The cell's fitting height is exactly its content view's height.
    EXPECT_EQ(cell->sizeThatFits({320, 0}).height, content->frame().size.height);

    Text title("标题", kit::Font::system(15), kit::Color::black());
    Text accessory("详情", kit::Font::system(12), kit::Color::gray());
    auto chevron = context->skin()->getImage("rightChevronImage");
    // With title, accessory and chevron the content view holds three subviews; the second ends
    // exactly where the third begins, and the third starts at 300 less the chevron's width less 4.
    auto titled = ViewHelper::getTitleCellViewTitleText(title, &accessory, chevron, 300);
    auto parts = titled->addedContentView->subviews();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_FLOAT_EQ(parts[1]->frame().origin.x + parts[1]->frame().size.width, parts[2]->frame().origin.x);
    EXPECT_FLOAT_EQ(parts[2]->frame().origin.x, 300 - chevron->size().width - 4);
    EXPECT_TRUE(titled->backgroundView());
}

TEST_F(ViewHelpersTest, RedTipLabelAndDistanceLine) {
    // Empty text gives an empty label with a zero frame rather than a sized one.
    auto empty = ViewHelper::getRedTipLabelWithX(5, 6, "");
    EXPECT_EQ(empty->frame(), kit::Rect());
    EXPECT_TRUE(empty->text.empty());
    auto tip = ViewHelper::getRedTipLabelWithX(5, 6, "ab");
    // With text the label keeps the given origin {5, 6}, is 20 high and 19 wide, written as 13 +
    // 6.
    EXPECT_EQ(tip->frame(), (kit::Rect{5, 6, 13 + 6, 20}));

    // A null distance gives no view at all.
    EXPECT_FALSE(ViewGenerator::getDistanceAddressView(nullptr, {0, 0, 200, 16}, kit::Color::black()));
    std::string distance = "120m";
    auto line = ViewGenerator::getDistanceAddressView(&distance, {10, 5, 200, 16}, kit::Color::black());
    ASSERT_TRUE(line);
    // The distance line is right-aligned in the given frame: 29 + 24 = 53 wide, it starts at 10 +
    // 200 - 53 = 157 and keeps the frame's y of 5 and height of 16.
    EXPECT_EQ(line->frame(), (kit::Rect{10 + 200 - (29 + 24), 5, 29 + 24, 16}));
}

TEST_F(ViewHelpersTest, DictationTakesItsIdFromTheSettings) {
    // The recording kit keeps one session per recogniser view created, with its init parameters,
    // centre and running state.
    auto kit = std::make_shared<kit::RecordingDictationKit>();
    AppDelegate::Environment environment;
    environment.dictation = kit;
    AppDelegate::StandIns standIns(environment);
    // Nothing is stored under kDictationAppIdKey yet, so this first session must carry the default
    // id.
    ViewHelper::getIflyRecognizerViewWithCenter({160, 200});
    // Storing an id under the settings key changes the next session's parameters to appid=abc123.
    context->softSettingConfig()->setValue(std::string("abc123"), ViewHelper::kDictationAppIdKey);
    ViewHelper::getIflyRecognizerViewWithCenter({160, 200});
    ASSERT_EQ(kit->sessions.size(), 2u);
    EXPECT_EQ(kit->sessions[0]->initParams, std::string("appid=") + ViewHelper::kDictationAppIdDefault);
    EXPECT_EQ(kit->sessions[1]->initParams, "appid=abc123");
    EXPECT_EQ(kit->sessions[1]->center, (kit::Point{160, 200}));
    // Creating the view does not start recognition.
    EXPECT_FALSE(kit->sessions[1]->running);
}

TEST_F(ViewHelpersTest, BusLineBlockShowsTheTextOnlyWithALength) {
    BusLine line;
    line.lineName = "B1路";
    struct Case {
        const BusLine* bus;
        std::optional<std::string> length;
        bool shows;
    } cases[] = {{&line, std::string("12.5公里"), true}, {&line, std::string(""), false},
                 {&line, std::nullopt, false}, {nullptr, std::nullopt, false}};
    for (const Case& c : cases) {
        // The one BusLine is reused, so its length is reset for each case; in the null case it
        // goes unread.
        line.totalLengthInfo = c.length;
        auto block = BusLineViewHelper::getbusLineDescriptionWithBusline(c.bus, 300, 80, "全程约");
        // The block always takes the full 300 × 80 frame, even for a null line.
        EXPECT_EQ(block->frame(), (kit::Rect{0, 0, 300, 80}));
        // The first subview holds the line name, empty for a null line; the second holds only the
        // prefix, and only when the length is a non-empty string.
        auto name = std::dynamic_pointer_cast<kit::Label>(block->subviews()[0]);
        auto text = std::dynamic_pointer_cast<kit::Label>(block->subviews()[1]);
        EXPECT_EQ(name->text, c.bus ? "B1路" : "");
        EXPECT_EQ(text->text, c.shows ? "全程约" : "");
    }
}

// A plain view whose only trait is reporting the class name SegmentedControl; the expectations
// show decorateSearchBar resizing it.
class Segments : public kit::View {
public:
    std::string className() const override { return "SegmentedControl"; }
};

TEST_F(ViewHelpersTest, SearchBarRestyleTouchesTheFirstFieldOnly) {
    kit::View bar(kit::Rect{0, 0, 320, 44});
    auto segments = std::make_shared<Segments>();
    auto first = std::make_shared<kit::TextField>(kit::Rect{5, 5, 200, 30});
    auto second = std::make_shared<kit::TextField>(kit::Rect{5, 5, 200, 30});
    for (const auto& f : {first, second}) f->setLeftView(std::make_shared<kit::View>(kit::Rect{0, 0, 20, 20}));
    bar.addSubview(segments);
    bar.addSubview(first);
    bar.addSubview(second);
    // Only the first text field among the subviews is restyled: it loses its left view and gains a
    // background and a white background colour, while the second keeps its left view and gets no
    // background.
    ViewHelper::decorateSearchBar(bar);
    EXPECT_EQ(segments->frame(), (kit::Rect{0, 0, 200, 30}));
    EXPECT_FALSE(first->leftView());
    EXPECT_TRUE(first->background);
    EXPECT_EQ(first->backgroundColor, kit::Color::whiteColor());
    EXPECT_TRUE(second->leftView());
    EXPECT_FALSE(second->background);
}

TEST_F(ViewHelpersTest, RestyledSearchFieldShowsTheBarAroundItsRoundedCorners) {
    // The field's white stays inside the art's rounded corners: outside them the bar shows.
    const kit::Color barColour = kit::Color::rgb(0x31343B);
    kit::View bar(kit::Rect{0, 0, 320, 44});
    bar.backgroundColor = barColour;
    auto field = std::make_shared<kit::TextField>(kit::Rect{6, 6, 308, 31});
    bar.addSubview(field);
    ViewHelper::decorateSearchBar(bar);
    // At scale 2 each point (x, y) covers device pixels 2x and 2x + 1; the bar's colour is sampled
    // at device (2, 2), point (1, 1), outside the field.
    auto picture = kit::ViewRenderer::render(bar, 2, true);
    ASSERT_TRUE(picture);
    const uint32_t barPixel = picture->pixel(2, 2);
    for (auto [x, y] : {std::pair{6, 6}, {313, 6}, {6, 36}, {313, 36}}) {
        // The outermost device pixel at each corner of the field.
        const int px = x == 6 ? 2 * x : 2 * x + 1, py = y == 6 ? 2 * y : 2 * y + 1;
        EXPECT_EQ(picture->pixel(px, py), barPixel) << x << "," << y;
    }
    // The field's middle, point (160, 21), is device (320, 42) and must be white.
    EXPECT_EQ(picture->colorAt(2 * 160, 2 * 21), kit::Color::whiteColor());
}

}  // namespace
