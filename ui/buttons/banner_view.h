// Views shown one page at a time in a paging scroll view, with dots, optional turning every 4 s
// and optional endless wrap-around.
#pragma once

#include <memory>
#include <vector>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/base/view.h"
#include "ui/base/shadow_view.h"

class CustomPageControl;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    // 0 is the first real page.
    virtual void didShowPageWithPageNum(int pageNum) = 0;
};

// A looping banner of pages P0..Pk-1 is given the views [copy of Pk-1, P0, ..., Pk-1, copy of P0]:
// view j shows page j - 1 and the dots show k pages. Without loop view j is page j.
class BannerView : public ShadowView, public kit::ScrollViewDelegate {
    struct Token {};

public:
    static constexpr double kTurnSeconds = 4.0;

    static std::shared_ptr<BannerView> create(const kit::Rect& frame, const std::vector<std::shared_ptr<kit::View>>& subViewArray,
                                              int shadowPosition, bool needAutoScroll, bool needLoop);
    BannerView(Token, const kit::Rect& frame, int shadowPosition, bool needAutoScroll, bool needLoop);
    ~BannerView() override;
    std::string className() const override { return "BannerView"; }

    void hidePageController(bool hide);
    // Shows a real page from outside, without animation, and tells the delegate; nothing for the
    // page already shown or one outside the pages.
    void setCurrentPageStatusWithPageNum(int pageNum);

    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    // The dots' value-changed action.
    void pageTurn();
    // The timer's action.
    void runTimePage();

    std::weak_ptr<BannerViewDelegate> delegate;
    void setDelegate(std::weak_ptr<BannerViewDelegate> d) { delegate = std::move(d); }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<CustomPageControl>& pageControl() const { return pageControl_; }
    bool isAutoScrolling() const { return autoScrollTimer_ != nullptr; }

    // The timer runs only while the banner is in a window.
    void didMoveToWindow() override;

private:
    void startTimer();
    void stopTimer();
    int pageCount() const;
    void report(int page);
    float pageWidth() const;

    std::shared_ptr<CustomPageControl> pageControl_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    int subViewArrayCount_ = 0;
    std::shared_ptr<kit::Timer> autoScrollTimer_;
    bool needAutoScroll_ = false;
    bool needLoop_ = false;
};
