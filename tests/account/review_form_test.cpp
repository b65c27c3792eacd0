// The review writing form: items by review mode, scores, price, food and text limits with the
// counter, the star lock, the tag panel, voice input and the entity string sent.
#include <set>

#include "account/screens/level_image_view.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "context/auxiliary_func.h"
#include "kit/base/utf16.h"
#include "kit/services/dictation.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/slider.h"
#include "kit/ui/controls/text_view.h"
#include "tests/account/review_world.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/labels/rt_label.h"

namespace {

using namespace account_testing;

// Fixture whose helpers read the remaining-characters counter and tell whether an optional field
// is on screen.
class ReviewFormTest : public ReviewWorld {
protected:
    static std::string counter(const PublishRuzaRaduView& screen) {
        return screen.leftCharLabel->resultAttributedString.text();
    }
    // A field counts as shown only when it exists and is attached to a superview.
    static bool shown(const std::shared_ptr<CustomTextField>& field) { return field && field->superview(); }
};

TEST_F(ReviewFormTest, ItemsShownByMode) {
    struct Case {
        int mode;
        std::set<std::string> sliders;
        bool price, food, tags;
    };
    // Modes 0 and -3 get the same items as mode 2. Mode 5 keeps only the price, and modes 6 and 9
    // show no sliders, price, food or tags.
    const Case cases[] = {
        {1, {"taste", "environment", "fuWuPingJia"}, true, true, true},
        {2, {"environment", "fuWuPingJia"}, true, false, false},
        {0, {"environment", "fuWuPingJia"}, true, false, false},
        {-3, {"environment", "fuWuPingJia"}, true, false, false},
        {3, {"guanYingXiaoGuo", "fuWuPingJia"}, true, false, false},
        {4, {"fuWuPingJia", "medicalStandards"}, true, false, false},
        {5, {}, true, false, false},
        {6, {}, false, false, false},
        {9, {}, false, false, false},
    };
    for (const auto& c : cases) {
        auto screen = write(c.mode);
        std::set<std::string> sliders;
        // Slider keys are collected into a set, so only which sliders exist is compared, not their
        // order.
        for (const auto& entry : screen->sliders) sliders.insert(entry.first);
        EXPECT_EQ(sliders, c.sliders) << c.mode;
        EXPECT_EQ(shown(screen->priceTextField), c.price) << c.mode;
        EXPECT_EQ(shown(screen->recommendFoodTextField), c.food) << c.mode;
        EXPECT_EQ(shown(screen->fenWeiTextField), c.tags) << c.mode;
        // The slider box exists exactly when the mode has sliders.
        EXPECT_EQ(static_cast<bool>(screen->sliderBox), !c.sliders.empty()) << c.mode;
        // Mode 6 is expected to build no input box at all.
        if (c.mode == 6) {
            EXPECT_FALSE(screen->inputBox);
        }
        // Every mode keeps the microphone on screen.
        EXPECT_TRUE(screen->microphoneButton && screen->microphoneButton->superview());
        // Leaves the form so that each case writes on a fresh screen.
        screen->leftButtonItemClicked();
        ui.settle(1);
    }
    auto tasty = write(1);
    // Vertical position of a slider, used to check that taste, environment and service stack from
    // top to bottom.
    auto y = [&](const char* key) { return tasty->sliders.at(key)->frame().origin.y; };
    EXPECT_LT(y("taste"), y("environment"));
    EXPECT_LT(y("environment"), y("fuWuPingJia"));
    // 8 points plus 35 per slider: 8 + 105 = 113 for the three sliders of mode 1.
    EXPECT_FLOAT_EQ(tasty->sliderBox->frame().size.height, 8 + 35 * 3);
    // The input box begins 8 points under the slider box.
    EXPECT_FLOAT_EQ(tasty->inputBox->frame().origin.y, tasty->sliderBox->frame().maxY() + 8);
    // Three rows of 40, 40 and 41 with 1-point separators and margins of 5 and 6: 134 in all.
    EXPECT_FLOAT_EQ(tasty->inputBox->frame().size.height, 5 + 40 + 1 + 40 + 1 + 41 + 6);
}

TEST_F(ReviewFormTest, StoredScoresOutsideOneToFiveStartAtThree) {
    auto mine = std::make_shared<RuzaRadu>();
    mine->uid = "R9";
    mine->poiUid = "P1";
    mine->content = words(30);
    // Taste 0 and service 6 lie outside 1 to 5, so both should start at 3, while environment 5 is
    // kept.
    mine->taste = 0;
    mine->service = 6;
    mine->environment = 5;
    auto screen = write(1, mine);
    EXPECT_EQ(screen->ruzaRadu->taste, 3);
    EXPECT_EQ(screen->ruzaRadu->service, 3);
    EXPECT_EQ(screen->ruzaRadu->environment, 5);
    // Slider values run one below the score, so score 3 sits at 2.
    EXPECT_FLOAT_EQ(screen->sliders.at("taste")->value(), 2);
    EXPECT_EQ(mine->taste, 0) << "the screen works on a copy";
    EXPECT_EQ(screen->sliders.at("taste")->currentThumbImage()->name(), "sliderThumbImage3");

    takeCodes();
    kit::Slider& taste = *screen->sliders.at("taste");
    // 3.5 rounds to 4, and adding one gives the score of 5 expected below.
    taste.setValue(3.5f);
    taste.sendActions(kit::ControlEventValueChanged);
    EXPECT_EQ(screen->ruzaRadu->taste, 5) << "halves round up";
    EXPECT_EQ(taste.currentThumbImage()->name(), "sliderThumbImage5");
    taste.sendActions(kit::ControlEventTouchUpInside);
    EXPECT_FLOAT_EQ(taste.value(), 4) << "snaps to a whole value on release";
    // Only one SGD code is logged for the change and the release together.
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"SGD"});
}

TEST_F(ReviewFormTest, FramedFieldsKeepTheirTextOffTheFrame) {
    auto screen = write(1);
    paste(*screen->recommendFoodTextField, "水煮鱼");
    for (const auto& field : {screen->recommendFoodTextField, screen->fenWeiTextField}) {
        ASSERT_TRUE(shown(field));
        ASSERT_TRUE(field->background) << "a field drawn with a frame";
        // Text and placeholder both start at least 4 points in from the frame's left edge.
        EXPECT_GE(field->textRect(field->bounds()).minX(), 4) << field->placeholder;
        EXPECT_GE(field->placeholderRect(field->bounds()).minX(), 4) << field->placeholder;
    }
}

TEST_F(ReviewFormTest, PriceAndFoodAreCutAsTyped) {
    auto screen = write(1);
    // Letters are dropped, at most 9 digits are kept, and Arabic-Indic digits are kept as typed.
    const std::pair<std::string, std::string> prices[] = {
        {"12a", "12"}, {"1234567890123", "123456789"}, {"a", ""}, {"٣٤", "٣٤"}};
    for (const auto& [typed, kept] : prices) {
        paste(*screen->priceTextField, typed);
        EXPECT_EQ(screen->priceTextField->text(), kept) << typed;
    }
    // 67 three-byte characters make 201 bytes. The cut keeps 66 (198 bytes) rather than split a
    // character.
    paste(*screen->recommendFoodTextField, words(67, "菜"));
    EXPECT_EQ(screen->recommendFoodTextField->text(), words(66, "菜")) << "201 bytes cut to whole characters";
    // 199 + 3 = 202 bytes, so the character crossing the limit goes whole, leaving the 199
    // letters.
    paste(*screen->recommendFoodTextField, std::string(199, 'a') + "菜");
    EXPECT_EQ(screen->recommendFoodTextField->text(), std::string(199, 'a'));
}

TEST_F(ReviewFormTest, TextLimitAndCounter) {
    auto screen = write(6);
    // An empty form cannot be sent.
    EXPECT_FALSE(screen->getRightButtonItemEnabled());
    typeReview(*screen, words(29));
    EXPECT_EQ(counter(*screen), "还需输入1字");
    EXPECT_TRUE(screen->getRightButtonItemEnabled());
    // Whitespace does not count toward the 30 needed, so the counter goes back to 30.
    typeReview(*screen, "  \n ");
    EXPECT_EQ(counter(*screen), "还需输入30字");
    EXPECT_FALSE(screen->getRightButtonItemEnabled()) << "blank text cannot be sent";

    // 799 letters and an emoji: 801 units, the emoji's pair straddling the limit.
    typeReview(*screen, std::string(799, 'a') + "😀");
    EXPECT_EQ(screen->contentTextView->text(), std::string(799, 'a')) << "the pair goes whole";
    EXPECT_EQ(counter(*screen), "已输入800字");
    typeReview(*screen, words(801));
    // Longer text is cut to 800 UTF-16 units.
    EXPECT_EQ(kit::utf16Length(screen->contentTextView->text()), 800u);
}

TEST_F(ReviewFormTest, StarsLockForASecondAfterATap) {
    auto screen = write(6);
    EXPECT_EQ(screen->levelImageView->selectedCount(), 3) << "a new review starts at three stars";
    takeCodes();
    // The second tap falls inside the lock, so only the first (two stars) takes effect. starLevel
    // is double the star count, 4 here.
    ASSERT_TRUE(ui.tap(*screen->levelImageView->levelButtonArray[1]));
    ASSERT_TRUE(ui.tap(*screen->levelImageView->levelButtonArray[4]));
    EXPECT_EQ(screen->ruzaRadu->starLevel, 4);
    EXPECT_EQ(screen->levelImageView->selectedCount(), 2);
    EXPECT_EQ(screen->ruzaRaduTipLabel->text, "不咋地！");
    // Once the lock time has passed, the fifth star is accepted: five stars give 10.
    ui.advance(LevelImageView::kLockSeconds);
    ASSERT_TRUE(ui.tap(*screen->levelImageView->levelButtonArray[4]));
    EXPECT_EQ(screen->ruzaRadu->starLevel, 10);
    EXPECT_EQ(screen->ruzaRaduTipLabel->text, "太赞啦！");
    // One code per accepted tap, carrying its star count; the locked tap logs nothing.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SGA-2", "SGA-5"}));
    ui.advance(0.5);
    EXPECT_EQ(screen->ruzaRaduTipLabel->alpha, 0) << "the tip fades after rising";
}

TEST_F(ReviewFormTest, TagPanelCancelAndOk) {
    auto screen = write(1);
    auto open = [&] {
        // The tag field refuses focus and opens the panel instead.
        EXPECT_FALSE(screen->fenWeiTextField->becomeFirstResponder()) << "no keyboard for tags";
        EXPECT_TRUE(screen->fenWeiView->superview());
    };
    takeCodes();
    open();
    ui.tap(*screen->checkBoxButtonArray[0]);
    ui.tap(*screen->checkBoxButtonArray[1]);
    // Cancel throws away the two selections, as the reopened panel shows.
    ui.tap(*screen->fenWeiCancelButton);
    EXPECT_FALSE(screen->fenWeiView->superview());
    open();
    EXPECT_FALSE(screen->checkBoxButtonArray[0]->selected());
    EXPECT_FALSE(screen->checkBoxButtonArray[1]->selected());
    // Boxes tapped in the order 4 then 0 still come out in panel order, 0 first.
    ui.tap(*screen->checkBoxButtonArray[4]);
    ui.tap(*screen->checkBoxButtonArray[0]);
    ui.tap(*screen->fenWeiOkButton);
    EXPECT_FALSE(screen->fenWeiView->superview());
    const std::string expected = text("suiBianChiDian") + "," + text("familyParty");
    EXPECT_EQ(screen->fenWeiTextField->text(), expected) << "panel order";
    EXPECT_EQ(screen->ruzaRadu->fenWeiArray.size(), 2u);
    // SGI for each opening, SGK for cancel and SGJ for OK.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SGI", "SGK", "SGI", "SGJ"}));
    // After the panel closes, no live full-screen view remains in the context's list.
    EXPECT_TRUE(context->fullScreenViews()->empty() ||
                std::all_of(context->fullScreenViews()->begin(), context->fullScreenViews()->end(),
                            [](const auto& v) { return v.expired(); }));
}

TEST_F(ReviewFormTest, DictatedTextIsAppendedAndLimited) {
    auto screen = write(6);
    typeReview(*screen, "菜很好");
    // The form's recognizer is a recording session, so speech can be fed in directly.
    auto session = std::dynamic_pointer_cast<kit::RecordingDictationSession>(screen->recognizer);
    ASSERT_TRUE(session);
    takeCodes();
    ASSERT_TRUE(ui.tap(*screen->microphoneButton));
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"SGS"});
    ASSERT_TRUE(session->running);
    // Spoken text is appended to what is already typed.
    session->speak("服务也不错");
    session->end(0);
    EXPECT_EQ(screen->contentTextView->text(), "菜很好服务也不错");
    // 3 + 5 = 8 characters, so 30 - 8 = 22 are still needed.
    EXPECT_EQ(counter(*screen), "还需输入22字");
}

TEST_F(ReviewFormTest, EntityStringsByMode) {
    const std::string text = "好吃,不贵:再来 & 再来" + words(20);
    // Encoding removes commas and colons, which the entity string uses as separators.
    const std::string e = AuxiliaryFunc::encodeURL(text);
    EXPECT_EQ(e.find(','), std::string::npos);
    EXPECT_EQ(e.find(':'), std::string::npos);

    auto one = write(1, nullptr, "B0");
    typeReview(*one, text);
    one->ruzaRadu->starLevel = 8;
    paste(*one->priceTextField, "50");
    one->ruzaRadu->taste = 4, one->ruzaRadu->environment = 5, one->ruzaRadu->service = 3;
    // setRuzaRaduElements copies the form's fields into the record, and the entity string reflects
    // only what was copied.
    one->setRuzaRaduElements();
    // Mode 1 order: place 06, text 01, 1f, stars 04, price 07, taste 08, service 09, environment
    // 0a, then tags 0e and food 0b, both empty so far.
    EXPECT_EQ(one->getEntityParameter(), "06:B0,01:" + e + ",1f:user,04:8,07:50,08:4,09:3,0a:5,0e:,0b:");
    one->ruzaRadu->fenWeiArray = {"约会", "聚餐"};
    paste(*one->recommendFoodTextField, "水煮鱼");
    one->setRuzaRaduElements();
    // Tags are joined with a comma before encoding, so the separator survives only in encoded
    // form.
    EXPECT_EQ(one->getEntityParameter(), "06:B0,01:" + e + ",1f:user,04:8,07:50,08:4,09:3,0a:5,0e:" +
                                             AuxiliaryFunc::encodeURL("约会,聚餐") + ",0b:" +
                                             AuxiliaryFunc::encodeURL("水煮鱼"));

    auto three = write(3, nullptr, "B0");
    typeReview(*three, text);
    three->ruzaRadu->guanYingXiaoGuo = 2;
    three->setRuzaRaduElements();
    // Mode 3 sends the default stars 6, price 0 for the empty field, guanYingXiaoGuo under 0d and
    // the default service 3.
    EXPECT_EQ(three->getEntityParameter(), "06:B0,01:" + e + ",1f:user,04:6,07:0,0d:2,09:3");

    auto six = write(6, nullptr, "B0");
    typeReview(*six, text);
    six->ruzaRadu->starLevel = 10;
    six->setRuzaRaduElements();
    // Mode 6 sends only the place, the text, the 1f field and the stars.
    EXPECT_EQ(six->getEntityParameter(), "06:B0,01:" + e + ",1f:user,04:10");
    typeReview(*six, " ");
    six->setRuzaRaduElements();
    // Blank text yields no entity at all.
    EXPECT_FALSE(six->getEntityParameter()) << "no text, no entity";
}

}  // namespace
