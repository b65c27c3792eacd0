// Image-and-label buttons, the moving-touch button, rows of buttons and the no-record view.
#include <gtest/gtest.h>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/buttons/buttons_view.h"
#include "ui/labels/label_img_view.h"
#include "ui/lists/custom_button.h"
#include "ui/lists/no_record_view.h"

namespace {

struct Taps : LabelImgViewDelegate, ButtonsViewDelegate {
    void labelImgViewButtonClicked(kit::Button&, LabelImgView& view) override { views.push_back(view.tag); }
    void buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) override {
        rows.push_back(view.tag);
    }
    std::vector<int> views, rows;
};

class LabelImgViewTest : public DrivenContextTest {
protected:
    std::shared_ptr<kit::Image> square = kit::Image::blank({20, 20});
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(LabelImgViewTest, LayoutModesPlaceImageAndLabels) {
    struct Case {
        int mode;
        kit::Rect frame;
        std::string title, subtitle;
        kit::EdgeInsets insets;
        kit::Rect image, title1, subtitle1;
    };
    for (const Case& c : {
             Case{0, {0, 0, 300, 44}, "标题", "", {}, {280, 12, 20, 20}, {0, 13, 272, 18}, {}},
             Case{2, {0, 0, 300, 44}, "标题", "", {}, {0, 12, 20, 20}, {31, 13, 269, 18}, {}},
             Case{1, {0, 0, 60, 45}, "ab", "cd", {2, 0, 3, 0}, {8.5f, 12, 20, 20}, {36.5f, 2, 32, 18}, {36.5f, 24, 32, 18}},
             Case{3, {0, 0, 300, 44}, "标题", "说明", {}, {}, {}, {}},
         }) {
        auto view = LabelImgView::create(c.frame, taps, c.title, c.subtitle, square, c.mode, false, 8);
        view->setContentEdgeInset(c.insets);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(view->contentImageView()->frame(), c.image);
        EXPECT_EQ(view->titleLabel()->frame(), c.title1);
        if (view->subTitleLabel()) {
            EXPECT_EQ(view->subTitleLabel()->frame(), c.subtitle1);
        }
    }
}

TEST_F(LabelImgViewTest, PartsNotMadeAtCreationIgnoreTheirSetters) {
    auto view = LabelImgView::create({0, 0, 100, 40}, taps, "", "说明", nullptr, 1, false, 0);
    view->setTiTleText("新标题");
    view->setContentImage(square);
    EXPECT_FALSE(view->titleLabel());
    EXPECT_FALSE(view->contentImageView());
    view->setSubTiTleText("新说明");
    EXPECT_EQ(view->subTitleLabel()->text, "新说明");
}

TEST_F(LabelImgViewTest, TitleFontShrinksUntilTheTextFitsAndStopsAtOnePoint) {
    struct Case {
        std::string title;
        float width;
        float size;
        bool bold;
    };
    // The fixed measurer gives 0.5 em per ASCII character.
    for (const Case& c : {Case{"abcd", 100, 15, false}, Case{"abcdefghij", 70, 14, true},
                          Case{"abcdefghijklmnopqrst", 50, 5, true}, Case{std::string(400, 'x'), 50, 1, true}}) {
        auto view = LabelImgView::create({0, 0, c.width, 40}, taps, c.title, "", nullptr, 0, false, 0);
        view->adjustTitleFontToShowWholeText();
        EXPECT_EQ(view->titleLabel()->font.size, c.size) << c.title;
        EXPECT_EQ(view->titleLabel()->font.bold, c.bold) << c.title;
    }
}

TEST_F(LabelImgViewTest, AMovingTouchIsNoTapOnACustomButton) {
    auto still = LabelImgView::create({0, 100, 160, 60}, taps, "静", "", nullptr, 0, true, 0);
    auto moving = LabelImgView::create({160, 100, 160, 60}, taps, "动", "", nullptr, 0, true, 0);
    still->tag = 1;
    moving->tag = 2;
    ui.window().addSubview(still);
    ui.window().addSubview(moving);
    EXPECT_TRUE(dynamic_cast<CustomButton*>(still->bgButton()));
    ui.tap(kit::Point{80, 130});
    ui.drag({200, 130}, {205, 131}, 3, 0.1);
    EXPECT_EQ(taps->views, std::vector<int>{1});
    EXPECT_TRUE(moving->bgButton()->enabled()) << "enabled again once the touch ended";

    moving->setButtonEnabled(false);
    ui.tap(kit::Point{240, 130});
    EXPECT_FALSE(moving->bgButton()->enabled()) << "a disabled button stays disabled";
}

TEST_F(LabelImgViewTest, ButtonRowSplitsItsWidthReportsTapsAndShowsDisabledButtons) {
    auto a = ButtonProperty::buttonPropertyWithTitle("地图", "mapButtonImage", "", "");
    auto b = ButtonProperty::buttonPropertyWithTitle("分享", "shareButtonImage", "", "");
    auto c = ButtonProperty::buttonPropertyWithTitle("收藏", "favouriteButtonImage", "", "");
    c->setDiabledTitleColor(kit::Color::gray());
    auto row = ButtonsView::create({0, 400, 320, 50}, taps, {a, b, c}, kit::Color::whiteColor());
    ui.window().addSubview(row);
    const auto& buttons = row->labelImgViews();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_NEAR(buttons[1]->frame().minX(), 106.67, 0.01);
    EXPECT_NEAR(buttons[2]->frame().minX(), 213.33, 0.01);
    EXPECT_NEAR(buttons[2]->frame().size.width, 106.67, 0.01);
    EXPECT_EQ(buttons[0]->subTitleLabel()->text, "地图");

    for (int bad : {-1, 3}) row->setEnabled(false, bad);
    row->setEnabled(false, 2);
    EXPECT_FALSE(buttons[2]->bgButton()->enabled());
    EXPECT_EQ(buttons[2]->subTitleLabel()->textColor, kit::Color::gray());
    ui.tap(*buttons[2]);
    ui.tap(*buttons[1]);
    EXPECT_EQ(taps->rows, std::vector<int>{1});
    row->setEnabled(true, 2);
    EXPECT_EQ(buttons[2]->subTitleLabel()->textColor, kit::Color::whiteColor());

    row->reloadViewWithIndex(0, ButtonProperty::buttonPropertyWithTitle("路线", "", "", ""));
    row->reloadViewWithIndex(5, a);
    EXPECT_EQ(buttons[0]->subTitleLabel()->text, "路线");

    auto empty = ButtonsView::create({0, 0, 320, 50}, taps, {}, kit::Color::whiteColor());
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->backgroundColor, kit::Color::clear());
}

TEST_F(LabelImgViewTest, ButtonRowCaptionsAreWholeBesideTheirIcons) {
    // Four buttons of 80 points with a 30-point icon leave 50 for a caption.
    auto row = ButtonsView::create({0, 0, 320, 50}, taps,
                                   {ButtonProperty::buttonPropertyWithTitle("选择区域", "diTuXuanDianImage", "", ""),
                                    ButtonProperty::buttonPropertyWithTitle("拨打电话", "callImage", "", ""),
                                    ButtonProperty::buttonPropertyWithTitle("输入", "fillInImage", "", ""),
                                    ButtonProperty::buttonPropertyWithTitle("收藏", "emptyFavouriteImage", "", "")},
                                   kit::Color::whiteColor());
    auto whole = [](const kit::Label& label) {
        return label.sizeThatFits({1e6f, 1e6f}).width <= label.frame().size.width + 0.01f;
    };
    for (const auto& button : row->labelImgViews()) {
        const kit::Label& caption = *button->subTitleLabel();
        EXPECT_TRUE(whole(caption)) << caption.text;
        const float textEnd = caption.frame().minX() + caption.sizeThatFits({1e6f, 1e6f}).width;
        EXPECT_LE(textEnd, button->frame().size.width + 0.01f) << caption.text;
        EXPECT_GE(caption.font.size, 11) << caption.text;
    }
    EXPECT_EQ(row->labelImgViews()[2]->subTitleLabel()->font.size, LabelImgView::kSubTitleFontSize)
        << "a caption that fits keeps its size";
    // A caption put in later fits the same way, and a short one gets its size back.
    row->reloadViewWithIndex(2, ButtonProperty::buttonPropertyWithTitle("选择城市", "fillInImage", "", ""));
    EXPECT_TRUE(whole(*row->labelImgViews()[2]->subTitleLabel()));
    row->reloadViewWithIndex(2, ButtonProperty::buttonPropertyWithTitle("输入", "fillInImage", "", ""));
    EXPECT_EQ(row->labelImgViews()[2]->subTitleLabel()->font.size, LabelImgView::kSubTitleFontSize);
}

TEST_F(LabelImgViewTest, NoRecordViewCentresImageAboveText) {
    NoRecordView view({0, 0, 320, 400}, 0, "", "暂无记录");
    auto* label = dynamic_cast<kit::Label*>(view.subviews().at(0).get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().minY(), 0) << "without an image the text sits at the top";
    EXPECT_EQ(label->frame().minX(), (320 - label->frame().size.width) / 2);
}

}  // namespace
