// The review views: the like button and its animation, one review's stars, date, text and link,
// the place detail's review block and the all-reviews write bar.
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "account/records/zan_favor_manager.h"
#include "account/screens/ruza_radu_table.h"
#include "account/screens/ruza_radu_view.h"
#include "account/screens/zan_view.h"
#include "context/skin_config_manage.h"
#include "kit/device/url_opener.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/app/light_context.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/ui_driver.h"
#include "ui/base/phone_caller.h"

namespace {

class LikeListener : public RuzaRaduViewDelegate {
public:
    // As the all-reviews list does: the like is entered before the view renews its count.
    void zanButtonClicked(LabelImgView&, RuzaRaduView& view) override {
        ++told;
        ZanManager::sharedZanManager()->addZanFavorWithId(view.dataSource()->getRuzaRaduId().value_or(""));
    }
    int told = 0;
};

class ReviewViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A light context with no map and no screens. Every recorded code goes into `codes` so
        // tests can check what was logged.
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.callbacks.addRecord = [this](const std::string& code) { codes.push_back(code); };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        light.context = std::make_unique<KovraMapInit>(o);
        screen = std::make_shared<kit::ViewController>();
        ui.setRoot(screen);
        ui.settle(1);
    }
    void TearDown() override { ui.setRoot(nullptr); }

    // The uid is always "r1", so views built from separate calls share one like state in the
    // shared store.
    std::shared_ptr<RuzaRadu> review(const std::string& text, int stars = 6) {
        auto r = std::make_shared<RuzaRadu>();
        r->uid = "r1";
        r->content = text;
        r->author = "小王";
        r->date = "2014-05-06 18:30:00";
        r->starLevel = stars;
        return r;
    }
    template <class V>
    std::shared_ptr<V> show(std::shared_ptr<V> view) {
        screen->view()->addSubview(view);
        return view;
    }
    std::string text(const char* key) const { return light.context->text(key); }
    void logIn(bool in) {
        auto& user = *light.context->userInfo();
        if (in) user.sessionId = "S1"; else user.sessionId.reset();
    }

    testing_support::LightContext light;
    testing_support::UiDriver ui;
    std::shared_ptr<kit::ViewController> screen;
    std::vector<std::string> codes;
};

TEST_F(ReviewViewsTest, LikeTexts) {
    // Zero and negative counts show the like word, and positive counts show the number.
    const std::pair<int64_t, std::string> cases[] = {{0, "赞"}, {-3, "赞"}, {12, "12"}, {1, "1"}};
    for (const auto& [count, shown] : cases) EXPECT_EQ(RuzaRaduView::getZanTitleTextWithZanNum(count), shown) << count;
}

TEST_F(ReviewViewsTest, LikeButtonsOfAListAreOneWidthForCountsUnderAHundred) {
    const float width = light.context->screenWidth();
    float first = -1;
    // Counts up to two digits keep one button width, so a list's like buttons line up. The title
    // stays 8 pt inside the right edge.
    for (const char* count : {"赞", "8", "12", "99"}) {
        SCOPED_TRACE(count);
        auto like = ZanView::create({0, 0, 100, 26}, {}, false, count);
        if (first < 0) first = like->frame().size.width;
        EXPECT_FLOAT_EQ(like->frame().size.width, first);
        const kit::Rect title = like->titleLabel()->frame();
        EXPECT_LE(title.maxX(), like->frame().size.width - 8) << "inside the right inset";
    }
    // Five digits widen the button but never past the screen width.
    auto wide = ZanView::create({0, 0, 100, 26}, {}, false, "12345");
    EXPECT_GT(wide->frame().size.width, first) << "a longer count still shows whole";
    EXPECT_LE(wide->frame().size.width, width);
}

TEST_F(ReviewViewsTest, LikingCountsAtOnceAndTurnsRedOnTheClock) {
    auto listener = std::make_shared<LikeListener>();
    const float width = light.context->screenWidth();
    auto view = show(RuzaRaduView::create(review("好吃"), listener, RuzaRaduView::kFullText, true, width));
    ASSERT_TRUE(view->zanView);
    ZanView& like = *view->zanView;
    EXPECT_EQ(like.titleLabel()->text, "赞");
    EXPECT_FLOAT_EQ(like.frame().maxX(), width - 8) << "right-aligned";
    EXPECT_EQ(like.contentImageView()->image->name(), "grayZanImage");

    // The tap raises the count to 1 at once, keeps the button's right edge at width − 8 for its
    // new width, disables it, and starts growing the icon while it is still gray.
    ASSERT_TRUE(ui.tap(*like.bgButton()));
    EXPECT_EQ(listener->told, 1);
    EXPECT_EQ(like.titleLabel()->text, "1");
    EXPECT_FLOAT_EQ(like.frame().maxX(), width - 8) << "moved for its new width";
    EXPECT_EQ(codes.back(), "SFI-r1-1");
    EXPECT_FALSE(like.bgButton()->enabled());
    EXPECT_FLOAT_EQ(like.contentImageView()->transform().a, ZanView::kGrowth);
    EXPECT_EQ(like.contentImageView()->image->name(), "grayZanImage") << "red only when grown";

    // After one animation period the icon turns red and the title takes the skin's like colour.
    // After a second period the icon is back to its normal size.
    ui.advance(ZanView::kAnimationSeconds);
    EXPECT_EQ(like.contentImageView()->image->name(), "redZanImage");
    EXPECT_EQ(like.titleLabel()->textColor, light.context->skin()->zanTextColor());
    ui.advance(ZanView::kAnimationSeconds);
    EXPECT_EQ(like.contentImageView()->transform(), kit::AffineTransform::identity());

    ASSERT_FALSE(ui.tap(*like.bgButton()) && listener->told > 1) << "one like per review";
    // The store now holds r1's like, so a new view for the same review opens red with the button
    // already disabled.
    auto again = RuzaRaduView::create(review("好吃"), listener, RuzaRaduView::kFullText, true, width);
    EXPECT_EQ(again->zanView->contentImageView()->image->name(), "redZanImage") << "a liked review opens red";
    EXPECT_FALSE(again->zanView->bgButton()->enabled());
}

TEST_F(ReviewViewsTest, StarsDateAndTextOfOneReview) {
    const float width = 320;
    // Star levels above the top (11) and below zero (-1) both show the level-0 image.
    for (auto [stars, image] : {std::pair{11, "hotLevel0Image"}, std::pair{7, "hotLevel7Image"},
                                std::pair{-1, "hotLevel0Image"}}) {
        auto view = RuzaRaduView::create(review("好吃", stars), RuzaRaduView::kFullText, true, width);
        auto* starView = view->starImageView.get();
        ASSERT_TRUE(starView && starView->image) << stars;
        EXPECT_EQ(starView->image->name(), image) << stars;
    }
    auto plain = RuzaRaduView::create(review("好吃"), RuzaRaduView::kFullText, false, width);
    ASSERT_TRUE(plain->dateLabel);
    // Only the day part of the stored date is shown.
    EXPECT_EQ(plain->dateLabel->text, "2014-05-06");
    EXPECT_FLOAT_EQ(plain->dateLabel->frame().maxX(), width - 8) << "right-aligned without a like button";
    EXPECT_FALSE(plain->authorLabel);
    EXPECT_FALSE(plain->bgColor);

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "这家店的菜很好吃，服务也不错。";
    float shortened = RuzaRaduView::calculateRuzaRaduContentHigh(longText, RuzaRaduView::kShortened, width);
    float whole = RuzaRaduView::calculateRuzaRaduContentHigh(longText, RuzaRaduView::kFullText, width);
    EXPECT_LE(shortened, 80);
    EXPECT_GT(shortened, 60);
    EXPECT_GT(whole, 300);
    EXPECT_EQ(RuzaRaduView::calculateHigh(std::string(), true, 1, true, width, true), 0);
    // The whole text's height plus a fixed 31 + 20 + 20 + 25 = 96 pt for the rest of the row.
    EXPECT_FLOAT_EQ(RuzaRaduView::calculateHigh(longText, true, 1, true, width, true), whole + 31 + 20 + 20 + 25);
    auto shown = RuzaRaduView::create(review(longText), RuzaRaduView::kShortened, true, width);
    ASSERT_TRUE(shown->contentLabel && shown->starImageView);
    // In shortened mode the text is cut to between 60 and 80 pt.
    EXPECT_FLOAT_EQ(shown->contentLabel->frame().size.height, shortened) << "cut at 80 pt in the place detail";
    EXPECT_FLOAT_EQ(shown->frame().size.height,
                    RuzaRaduView::calculateHigh(longText, false, RuzaRaduView::kShortened, true, width))
        << "the view fills the height its row is given";
}

TEST_F(ReviewViewsTest, ALinkOpensOnlyAfterOk) {
    auto r = review("好吃");
    r->url = "http://reviews.example/1";
    auto view = show(RuzaRaduView::create(r, RuzaRaduView::kFullText, true, 320));
    ASSERT_TRUE(view->urlButton);
    auto opener = std::make_shared<kit::RecordingUrlOpener>();
    light.context->phoneCaller()->urlOpener = opener;
    // Button 0 cancels and button 1 opens, so the number of opened links equals the button index.
    for (int button : {0, 1}) {
        ASSERT_TRUE(ui.tap(*view->urlButton));
        EXPECT_EQ(codes.back(), "SFA");
        ASSERT_EQ(ui.alerts().size(), 1u);
        EXPECT_EQ(ui.alerts()[0]->message(), text("openUrl"));
        ui.tapAlertButton(button);
        ui.settle(1);
        EXPECT_EQ(opener->opened.size(), static_cast<size_t>(button)) << button;
    }
    // No alert may stay alive once its button has been tapped.
    EXPECT_TRUE(light.context->alertViews()->empty() ||
                std::all_of(light.context->alertViews()->begin(), light.context->alertViews()->end(),
                            [](const auto& a) { return a.expired(); }));
}

TEST_F(ReviewViewsTest, OnlyWebLinksOpen) {
    auto opener = std::make_shared<kit::RecordingUrlOpener>();
    light.context->phoneCaller()->urlOpener = opener;
    // Button 1 is tapped for each of these links, yet only the https link reaches the opener.
    for (const char* link : {"tel:02000000000", "sms:02000000000", "mailto:a@example.com", "weixin://dl/chat",
                             "https://reviews.example/2"}) {
        SCOPED_TRACE(link);
        auto r = review("好吃");
        r->url = link;
        auto view = show(RuzaRaduView::create(r, RuzaRaduView::kFullText, true, 320));
        ASSERT_TRUE(view->urlButton);
        ASSERT_TRUE(ui.tap(*view->urlButton));
        ASSERT_EQ(ui.alerts().size(), 1u);
        ui.tapAlertButton(1);
        ui.settle(1);
        view->removeFromSuperview();
    }
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://reviews.example/2"});
}

TEST_F(ReviewViewsTest, BlockHeightsAndTheWriteButtonTitle) {
    struct Listener : RuzaRaduTableDelegate {
        void cellClickedWithRow(int row) override { rows.push_back(row); }
        void cellButtonClicked(kit::Button*) override { ++buttons; }
        std::vector<int> rows;
        int buttons = 0;
    };
    auto listener = std::make_shared<Listener>();
    // With no review, the write button sits 5 pt from the top and the block is 53 pt tall.
    auto empty = show(kit::make<RuzaRaduTable>(kit::Rect{0, 0, 300, 0}, listener, nullptr, 1, 0));
    ASSERT_TRUE(empty->ruzaRaduButton);
    EXPECT_FLOAT_EQ(empty->ruzaRaduButton->frame().origin.y, 5);
    EXPECT_FLOAT_EQ(empty->totalHeight(), 53);
    EXPECT_FLOAT_EQ(empty->frame().size.height, 53);
    EXPECT_EQ(empty->ruzaRaduButton->currentTitle(), text("pleaseRuzaRadu"));
    ASSERT_TRUE(ui.tap(*empty->ruzaRaduButton));
    EXPECT_EQ(listener->buttons, 1);
    empty->removeFromSuperview();

    logIn(true);
    auto r = review("好吃");
    auto block = show(kit::make<RuzaRaduTable>(kit::Rect{0, 0, 300, 0}, listener, r, 1, 1));
    const float reviewHeight = RuzaRaduView::calculateHigh(r->content, false, 0, true, 300);
    EXPECT_EQ(block->cellHeightArray(), (std::vector<float>{45, reviewHeight}));
    // A 45 pt header and the review row, then 36 pt for the write button and a 12 pt bottom
    // margin.
    EXPECT_FLOAT_EQ(block->totalHeight(), 45 + reviewHeight + 36 + 12);
    EXPECT_EQ(block->ruzaRaduButton->currentTitle(), text("newFeeling"));
    ui.settle(0);
    ASSERT_TRUE(ui.tapText(text("review")));
    EXPECT_EQ(listener->rows, std::vector<int>{0});

    logIn(false);
    // The fifth constructor argument was 1. Logged out, the title falls back to the write-first
    // text, and after setPoiProperty(3) it shows the new-feeling text again.
    block->reloadDataAndResetHeight();
    EXPECT_EQ(block->ruzaRaduButton->currentTitle(), text("pleaseRuzaRadu")) << "flag 1 counts only while logged in";
    block->setPoiProperty(3);
    block->reloadDataAndResetHeight();
    EXPECT_EQ(block->ruzaRaduButton->currentTitle(), text("newFeeling")) << "flag 2 counts while logged out";

    // With the fourth argument 0 there is no write button, so its 36 pt are left out of the
    // height.
    auto closed = kit::make<RuzaRaduTable>(kit::Rect{0, 0, 300, 0}, listener, r, 0, 0);
    EXPECT_FALSE(closed->ruzaRaduButton) << "no new reviews for such a place";
    EXPECT_FLOAT_EQ(closed->totalHeight(), 45 + reviewHeight + 12) << "its reviews still measured";
}

TEST_F(ReviewViewsTest, WriteBarRecordsWhetherItEditsOrWrites) {
    int ran = 0;
    auto bar = show(kit::make<RuzaRaduTextView>([&] { ++ran; }, text("newFeeling"), 100));
    EXPECT_FLOAT_EQ(bar->frame().size.height, RuzaRaduTextView::kHeight);
    ASSERT_TRUE(ui.tap(*bar->editButton));
    bar->setEditButtonTitle(text("pleaseRuzaRadu"));
    ASSERT_TRUE(ui.tap(*bar->editButton));
    EXPECT_EQ(ran, 2);
    // The code depends on the title at tap time: "SFE" with the new-feeling title, then "SFD"
    // after it is changed.
    EXPECT_EQ(codes, (std::vector<std::string>{"SFE", "SFD"}));
}

}  // namespace
