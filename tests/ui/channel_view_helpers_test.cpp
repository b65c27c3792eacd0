// Channel view helpers, the two-text title view and the shadow view.
#include <gtest/gtest.h>

#include "context/config_manage.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/scroll_view.h"
#include "tests/ui/component_fixture.h"
#include "ui/lists/cell_table_view.h"
#include "channels/screens/group_purchase_view_helper.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/shadow_view.h"
#include "ui/base/title_view.h"

namespace {

using testing_support::ComponentTest;

class ChannelViewHelpersTest : public ComponentTest {};

TEST_F(ChannelViewHelpersTest, HeatLevelsZeroToTen) {
    struct Case {
        int64_t level;
        bool made;
    };
    for (const Case& c : {Case{0, true}, Case{7, true}, Case{10, true}, Case{11, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.level);
        auto view = FindViewHelper::getHotLevelImageWithHot(c.level, {5, 6});
        ASSERT_EQ(view != nullptr, c.made);
        if (!view) continue;
        ASSERT_TRUE(view->image);
        EXPECT_EQ(view->frame(), (kit::Rect{{5, 6}, view->image->size()}));
        EXPECT_EQ(view->image->name(), "hotLevel" + std::to_string(c.level) + "Image");
    }
}

TEST_F(ChannelViewHelpersTest, PartnerLogoFromTheListElseTheSkin) {
    auto& list = *context->groupPurchaseCorpList();
    auto corp = std::make_shared<GroupPurchaseCorp>();
    corp->logo = kit::Image::blank({40, 20})->pngData();
    list.groupPurchaseCorpDic["3"] = corp;
    auto logo = GroupPurchaseViewHelper::getGroupPurchaseTriImage(3);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), (kit::Size{20, 10}));

    // With a request out, a missing partner waits for its answer. The start-up request can have
    // failed already (nothing answers here, and the driver's frames run the loop): send one again.
    if (!list.isLoading) list.sendNewRequest();
    ASSERT_TRUE(list.isLoading);
    int sent = list.requestsSent;
    auto fallback = GroupPurchaseViewHelper::getGroupPurchaseTriImage(4);
    EXPECT_EQ(list.requestsSent, sent) << "one request at a time";
    if (fallback) {
        EXPECT_EQ(fallback->name(), "corp4Image");
    }
    corp->logo = std::vector<uint8_t>{1, 2, 3};
    auto broken = GroupPurchaseViewHelper::getGroupPurchaseTriImage(3);
    if (broken) {
        EXPECT_EQ(broken->name(), "corp3Image");
    }
    EXPECT_EQ(GroupPurchaseViewHelper::getGroupPurchaseTriImage(0), nullptr);
}

TEST_F(ChannelViewHelpersTest, PlaceholderPicturesBySize) {
    auto parent = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 400});
    for (float width : {115.0f, 116.0f}) {
        SCOPED_TRACE(width);
        auto placeholder = FindViewHelper::addBgViewOfFrame({10, 10, width, 80}, parent);
        EXPECT_EQ(placeholder->superview(), parent.get());
        EXPECT_EQ(placeholder->backgroundColor, kit::Color::rgb(0xDFDEDC));
        auto picture = std::dynamic_pointer_cast<kit::ImageView>(placeholder->subviews().front());
        ASSERT_TRUE(picture && picture->image);
        bool small = width <= 115;
        EXPECT_EQ(picture->image->name(), small ? "loadBgSmallImage" : "loadBgLargeImage");
        kit::Size size = picture->image->size();
        EXPECT_EQ(picture->frame(), (kit::Rect{(width - size.width) / 2, (80 - size.height) / 2, size.width, size.height}));
        kit::Rect before = picture->frame();
        FindViewHelper::setFailBgViewImage(*placeholder);
        ASSERT_TRUE(picture->image);
        EXPECT_EQ(picture->image->name(), small ? "loadFailBgSmallImage" : "loadFailBgLargeImage");
        EXPECT_EQ(picture->frame(), before);
    }
    auto scroll = FindViewHelper::getCommonBgScrollViewWithRect({0, 0, 100, 100}, "unused");
    EXPECT_TRUE(scroll->directionalLockEnabled);
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator);
}

TEST_F(ChannelViewHelpersTest, TitleTextsAreCentredAsAPair) {
    auto view = TitleView::initWithFrame({0, 0, 170, 45});
    EXPECT_EQ(view->mainLabel()->text, context->languageConfig()->getConfigStringValueFromKey("resultList"));
    kit::Rect alone = view->mainLabel()->frame();
    EXPECT_FLOAT_EQ(alone.origin.x, (170 - alone.size.width) / 2);
    EXPECT_FLOAT_EQ(alone.origin.y, (45 - alone.size.height) / 2);

    auto titled = TitleView::initWithFrame({0, 0, 170, 45}, std::string("照片"));
    EXPECT_EQ(titled->mainLabel()->text, view->mainLabel()->text) << "laid out with the next sub text";
    titled->setTitleViewWithSubStr(std::string("(12)"), false);
    kit::Rect main = titled->mainLabel()->frame();
    kit::Rect sub = titled->subLabel()->frame();
    EXPECT_EQ(titled->mainLabel()->text, "照片");
    EXPECT_FLOAT_EQ(main.origin.x, (170 - main.size.width - sub.size.width) / 2);
    EXPECT_FLOAT_EQ(sub.origin.x, main.origin.x + main.size.width);
    EXPECT_FLOAT_EQ(sub.origin.y, (45 - sub.size.height) / 2 + 2);
    EXPECT_TRUE(titled->mainLabel()->font.bold);
    EXPECT_EQ(titled->subLabel()->font.size, 13);
}

TEST_F(ChannelViewHelpersTest, ShadowStripAboveOrBelow) {
    struct Case {
        int position;
        bool strip;
        bool below;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.position);
        ShadowView view({0, 50, 320, 40}, c.position);
        ASSERT_EQ(view.bottomImageView() != nullptr, c.strip);
        if (!c.strip) continue;
        ASSERT_TRUE(view.bottomImageView()->image);
        float h = view.bottomImageView()->image->size().height;
        EXPECT_EQ(view.bottomImageView()->frame(), (kit::Rect{0, c.below ? 40 : -h, 320, h}));
        view.setFrame({0, 0, 200, 60});
        EXPECT_EQ(view.bottomImageView()->frame(), (kit::Rect{0, c.below ? 60 : -h, 200, h}));
    }
}

TEST_F(ChannelViewHelpersTest, TitleAndTextBlockInsideTheBorder) {
    auto bar = FindViewHelper::getFindTitleViewWithTitle("影片简介", 300);
    EXPECT_EQ(bar->frame(), (kit::Rect{0, 0, 300, 40}));
    auto block = FindViewHelper::getFindTitleAndTextViewWithWidth(320, "影片简介", "一段较长的介绍文字，会在宽度内折行显示。",
                                                                  {4, 5, 6, 7});
    ASSERT_TRUE(block);
    ASSERT_EQ(block->subviews().size(), 1u);
    auto container = block->subviews().front();
    EXPECT_EQ(container->frame().origin, (kit::Point{5, 5})) << "one point more above";
    EXPECT_FLOAT_EQ(container->frame().size.width, 308);
    EXPECT_FLOAT_EQ(block->frame().size.width, 320);
    EXPECT_FLOAT_EQ(block->frame().size.height, container->frame().size.height + 5 + 6);
    ASSERT_EQ(container->subviews().size(), 2u);
    kit::Rect area = container->subviews()[1]->frame();
    EXPECT_FLOAT_EQ(area.origin.y, 40);
    EXPECT_FLOAT_EQ(container->frame().size.height, 40 + area.size.height);
    auto table = FindViewHelper::getCommonCellTableViewWithRect({0, 0, 100, 100}, "unused");
    EXPECT_TRUE(table->directionalLockEnabled);
    EXPECT_FALSE(table->showsHorizontalScrollIndicator);
}

}  // namespace
