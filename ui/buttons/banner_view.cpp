/*
 * Builds and runs a paging banner. create lays the given views side by side in a paging scroll
 * view and sizes its content. With more than one view it adds a CustomPageControl whose
 * value-changed action is pageTurn, and starts the auto-turn timer. The scroll-delegate callbacks
 * map the resting offset back to a dot index. In loop mode they jump between the edge copies and
 * the real views without animation, so scrolling seems endless. The timer (runTimePage) and dot
 * taps (pageTurn) go the other way and scroll to the page the dots pick. The callbacks report the
 * dot page to the weak delegate through report.
 */
#include "ui/buttons/banner_view.h"

#include <algorithm>
#include <cmath>

#include "ui/buttons/custom_page_control.h"

std::shared_ptr<BannerView> BannerView::create(const kit::Rect& frame,
                                               const std::vector<std::shared_ptr<kit::View>>& subViewArray,
                                               int shadowPosition, bool needAutoScroll, bool needLoop) {
    // Token keeps construction inside create, so the banner is always owned by a shared_ptr, which
    // startTimer's shared_from_this needs.
    auto banner = std::make_shared<BannerView>(Token{}, frame, shadowPosition, needAutoScroll, needLoop);
    kit::ScrollView& scroll = *banner->scrollView_;
    scroll.delegate = banner;
    int n = static_cast<int>(subViewArray.size());
    banner->subViewArrayCount_ = n;
    // Views are placed left to right at their own widths: three 320-wide views land at x 0, 320
    // and 640, and the content is 960 wide.
    float x = 0;
    for (const auto& view : subViewArray) {
        kit::Size size = view->frame().size;
        view->setFrame(kit::Rect(x, 0, size.width, size.height));
        scroll.addSubview(view);
        x += size.width;
    }
    // The content height comes from the last view, or from the banner itself when there are no
    // views.
    scroll.setContentSize({x, n > 0 ? subViewArray.back()->frame().size.height : frame.size.height});
    // In loop mode view 0 is the copy of the last page, so the banner starts one page width in, on
    // the first real page.
    if (needLoop && n > 1) scroll.setContentOffset({subViewArray.back()->frame().size.width, 0});
    if (n > 1) {
        // The dots form an 85×10 strip centred along the bottom edge; for a 320-wide banner it
        // sits at x 117.5.
        auto dots = kit::make<CustomPageControl>(kit::Rect((frame.size.width - 85) / 2, frame.size.height - 10, 85, 10));
        // In loop mode two views are edge copies, so 6 views give 4 dots.
        dots->setNumberOfPages(needLoop ? n - 2 : n);
        dots->setCurrentPage(0);
        dots->addTarget(banner, &BannerView::pageTurn, kit::ControlEventValueChanged);
        banner->addSubview(dots);
        banner->pageControl_ = dots;
        if (needAutoScroll) banner->startTimer();
    }
    return banner;
}

BannerView::BannerView(Token, const kit::Rect& frame, int shadowPosition, bool needAutoScroll, bool needLoop)
    : ShadowView(frame, shadowPosition), needAutoScroll_(needAutoScroll), needLoop_(needLoop) {
    // The scroll view fills the banner, so its width is the page width used by every offset
    // computed here.
    scrollView_ = kit::make<kit::ScrollView>(kit::Rect(0, 0, frame.size.width, frame.size.height));
    scrollView_->pagingEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    addSubview(scrollView_);
}

BannerView::~BannerView() { stopTimer(); }

void BannerView::hidePageController(bool hide) {
    if (pageControl_) pageControl_->hidden = hide;
}

// Zero when there are no dots, so setCurrentPageStatusWithPageNum then rejects every page.
int BannerView::pageCount() const { return pageControl_ ? pageControl_->numberOfPages() : 0; }

float BannerView::pageWidth() const { return scrollView_->bounds().size.width; }

void BannerView::report(int page) {
    if (auto d = delegate.lock()) d->didShowPageWithPageNum(page);
}

void BannerView::setCurrentPageStatusWithPageNum(int p) {
    // Bounded by the pages the dots show: a looping banner must not land on a copy.
    if (!pageControl_ || p == pageControl_->currentPage() || p < 0 || p >= pageCount()) return;
    // In loop mode view j shows page j − 1; with 6 views, page 2 is at offset 3w.
    int s = needLoop_ && subViewArrayCount_ != 1 ? 1 : 0;
    scrollView_->setContentOffset({pageWidth() * float(p + s), 0});
    pageControl_->setCurrentPage(p);
    report(p);
}

// c is the index of the view at rest. Loop trace with 6 views and 4 pages: c 2 or 3 gives page c −
// 1; c 4 gives page 3; c 5 (the copy of P0) jumps to view 1 and page 0; c 1 gives page 0; c 0 (the
// copy of P3) jumps to view 4 and page 3.
void BannerView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get() || !pageControl_) return;
    float w = pageWidth();
    // A zero width, before layout, would divide by zero below.
    if (w <= 0) return;
    int n = subViewArrayCount_;
    int c = static_cast<int>(std::floor(scrollView.contentOffset().x / w));
    if (!needLoop_) {
        pageControl_->setCurrentPage(c);
    } else if (c > 1) {
        if (c < n - 2) {
            pageControl_->setCurrentPage(c - 1);
        } else {
            pageControl_->setCurrentPage(n - 3);
            if (c == n - 1) {
                scrollView.setContentOffset({w, 0});
                pageControl_->setCurrentPage(0);
            }
        }
    } else {
        pageControl_->setCurrentPage(0);
        if (c == 0) {
            // contentSize − 2w is the offset of view n − 2, the last real page, when every view is
            // w wide.
            scrollView.setContentOffset({scrollView.contentSize().width - 2 * w, 0});
            pageControl_->setCurrentPage(n - 3);
        }
    }
    report(pageControl_->currentPage());
}

// Ends animated scrolls from the timer or the dots. In loop mode an offset past view n − 2 means
// the trailing copy of P0 is showing, so the banner jumps to view 1, which shows the same page,
// and the dots reset to 0.
void BannerView::scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get() || !pageControl_) return;
    float w = pageWidth();
    int n = subViewArrayCount_;
    float last = needLoop_ ? w * float(n - 2) : w * float(n - 1);
    if (scrollView.contentOffset().x > last) {
        scrollView.setContentOffset({w, 0});
        pageControl_->setCurrentPage(0);
    }
    report(pageControl_->currentPage());
}

// A drag pauses auto-turning; the release below restarts it.
void BannerView::scrollViewWillBeginDragging(kit::ScrollView&) { stopTimer(); }

void BannerView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (!autoScrollTimer_ && needAutoScroll_) startTimer();
}

// The dots already hold the tapped page; the banner scrolls to its view, animated. Stopping and
// starting the timer gives the new page a full interval.
void BannerView::pageTurn() {
    if (!pageControl_) return;
    stopTimer();
    int l = needLoop_ ? 1 : 0;
    float w = pageWidth();
    scrollView_->scrollRectToVisible(kit::Rect(w * float(pageControl_->currentPage() + l), 0, w, bounds().size.height),
                                     true);
    pageControl_->updateDots();
    if (needAutoScroll_) startTimer();
}

void BannerView::runTimePage() {
    if (!pageControl_) return;
    int n = subViewArrayCount_;
    int l = needLoop_ ? 1 : 0;
    // max(1, …) keeps the modulus nonzero. Loop trace with 6 views: dot 0 gives a = 1 and scrolls
    // to view 2 (P1). Dot 3 gives a = 4 % 5 = 4, so the dots stay at 3 and the banner scrolls to
    // view 5, the copy of P0. scrollViewDidEndScrollingAnimation then jumps back to view 1.
    int a = (pageControl_->currentPage() + l) % std::max(1, n - l);
    pageControl_->setCurrentPage(a > n - 3 ? n - 3 : a);
    float w = pageWidth();
    scrollView_->scrollRectToVisible(kit::Rect(w * float(a + 1), 0, w, bounds().size.height), true);
}

void BannerView::startTimer() {
    stopTimer();
    // Only while the banner is on screen; the timer holds the banner weakly, so it ends with it.
    if (!needAutoScroll_ || !pageControl_ || (superview() && !window())) return;
    autoScrollTimer_ = kit::Timer::scheduleFor(std::static_pointer_cast<BannerView>(shared_from_this()), kTurnSeconds,
                                               true, [](BannerView& banner, kit::Timer&) { banner.runTimePage(); });
}

// invalidate ends the repeating callbacks; the reset makes isAutoScrolling false and lets the
// guards elsewhere start a new timer.
void BannerView::stopTimer() {
    if (autoScrollTimer_) autoScrollTimer_->invalidate();
    autoScrollTimer_.reset();
}

// Leaving the window stops turning, and coming back restarts it only when none is running.
void BannerView::didMoveToWindow() {
    if (!window())
        stopTimer();
    else if (!autoScrollTimer_ && needAutoScroll_)
        startTimer();
}
