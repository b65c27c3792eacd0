// The paged banner: looping, turning by itself, dots, pages set from outside, its timer's life.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/buttons/banner_view.h"
#include "ui/buttons/custom_page_control.h"
#include "tests/support/source_paths.h"

namespace {

struct PageLog : BannerViewDelegate {
    void didShowPageWithPageNum(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class BannerViewTest : public DrivenContextTest {
protected:
    // Pages A, B, C given as [C, A, B, C, A] for a looping banner.
    std::shared_ptr<BannerView> makeBanner(std::vector<std::string> names, bool autoScroll, bool loop) {
        std::vector<std::shared_ptr<kit::View>> views;
        for (const auto& name : names) {
            auto label = kit::make<kit::Label>(kit::Rect(0, 0, 320, 100));
            label->text = name;
            label->textAlignment = kit::TextAlignment::Center;
            label->backgroundColor = kit::Color::white(0.9f);
            views.push_back(label);
        }
        auto banner = BannerView::create({0, 80, 320, 100}, views, 0, autoScroll, loop);
        banner->setDelegate(log);
        ui.window().addSubview(banner);
        return banner;
    }
    float offset(const BannerView& b) const { return b.scrollView()->contentOffset().x; }
    int dot(const BannerView& b) const { return b.pageControl()->currentPage(); }

    std::shared_ptr<PageLog> log = std::make_shared<PageLog>();
};

TEST_F(BannerViewTest, LoopingBannerStartsOnTheFirstRealPageAndWrapsBothWays) {
    auto banner = makeBanner({"C", "A", "B", "C", "A"}, false, true);
    EXPECT_EQ(offset(*banner), 320);
    EXPECT_EQ(banner->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(dot(*banner), 0);
    auto dotImage = [&](int i) {
        auto v = std::dynamic_pointer_cast<kit::ImageView>(banner->pageControl()->viewWithTag(1000 + i));
        return v ? v->image : nullptr;
    };
    ASSERT_TRUE(banner->pageControl()->activeImage());
    EXPECT_EQ(dotImage(0), banner->pageControl()->activeImage());
    EXPECT_EQ(dotImage(2), banner->pageControl()->inactiveImage());

    struct Swipe {
        kit::SwipeDirection direction;
        float offset;
        int dot;
    };
    // Right from A onto the leading copy lands on the real C; left from C onto the trailing copy on A.
    for (const Swipe& s : {Swipe{kit::SwipeDirection::Right, 960, 2}, Swipe{kit::SwipeDirection::Left, 320, 0},
                           Swipe{kit::SwipeDirection::Left, 640, 1}}) {
        ui.swipe(*banner->scrollView(), s.direction);
        ui.advance(1);
        EXPECT_EQ(offset(*banner), s.offset);
        EXPECT_EQ(dot(*banner), s.dot);
    }
    EXPECT_EQ(log->pages, (std::vector<int>{2, 0, 1}));
}

TEST_F(BannerViewTest, TurnsEveryFourSecondsAndADragRestartsTheWait) {
    auto banner = makeBanner({"C", "A", "B", "C", "A"}, true, true);
    ASSERT_TRUE(banner->isAutoScrolling());
    for (int i = 0; i < 4; ++i) ui.advance(BannerView::kTurnSeconds);
    ui.advance(0.5);
    EXPECT_EQ(log->pages, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(offset(*banner), 640);
    EXPECT_EQ(dot(*banner), 1);

    // A short drag puts the page back and starts the 4 s anew from its end.
    log->pages.clear();
    ui.advance(1);
    ui.drag({200, 130}, {180, 130}, 4, 0.2);
    EXPECT_TRUE(banner->isAutoScrolling());
    ui.advance(1);
    EXPECT_EQ(log->pages, std::vector<int>{1});
    ui.advance(BannerView::kTurnSeconds - 1 - 0.1);
    EXPECT_EQ(log->pages, std::vector<int>{1}) << "no turn before 4 s after the drag";
    ui.advance(0.5);
    EXPECT_EQ(log->pages, (std::vector<int>{1, 2}));
    std::filesystem::create_directories(testing_support::screenshotDir());
    EXPECT_TRUE(ui.screenshot(testing_support::screenshotDir() + "/banner_turned.png"));
}

TEST_F(BannerViewTest, PagesSetFromOutsideStayWithinTheRealPages) {
    auto banner = makeBanner({"C", "A", "B", "C", "A"}, false, true);
    for (int page : {3, 4, -1, 0}) banner->setCurrentPageStatusWithPageNum(page);
    EXPECT_EQ(offset(*banner), 320) << "a copy or the page shown is never set";
    EXPECT_TRUE(log->pages.empty());
    banner->setCurrentPageStatusWithPageNum(2);
    EXPECT_EQ(offset(*banner), 960);
    EXPECT_EQ(dot(*banner), 2);
    banner->hidePageController(true);
    banner->setCurrentPageStatusWithPageNum(1);
    EXPECT_TRUE(banner->pageControl()->hidden);
    EXPECT_EQ(log->pages, (std::vector<int>{2, 1}));
}

TEST_F(BannerViewTest, OneViewHasNoDotsNoTimerAndNoPages) {
    auto banner = makeBanner({"A"}, true, true);
    EXPECT_FALSE(banner->pageControl());
    EXPECT_FALSE(banner->isAutoScrolling());
    EXPECT_EQ(offset(*banner), 0);
    banner->setCurrentPageStatusWithPageNum(0);
    ui.advance(10);
    EXPECT_TRUE(log->pages.empty());
}

TEST_F(BannerViewTest, TheTimerEndsWhenTheBannerLeavesItsWindowOrGoes) {
    auto banner = makeBanner({"C", "A", "B", "C", "A"}, true, true);
    banner->removeFromSuperview();
    EXPECT_FALSE(banner->isAutoScrolling());
    ui.advance(10);
    EXPECT_TRUE(log->pages.empty());
    ui.window().addSubview(banner);
    EXPECT_TRUE(banner->isAutoScrolling()) << "back on screen it turns again";

    std::weak_ptr<BannerView> weak = banner;
    banner->removeFromSuperview();
    ui.window().addSubview(banner);
    banner.reset();
    ui.window().subviews().back()->removeFromSuperview();
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the banner";
    ui.advance(10);
    EXPECT_TRUE(log->pages.empty());
}

}  // namespace
