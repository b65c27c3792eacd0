/*
 * Builds one notice page. The first factory looks up the picture in the current context's image
 * cache and hands it to the second. The second fills the page with a label-image view showing the
 * title, description and picture. Taps on that inner view come back through the page to the page's
 * weak delegate, together with the page's notice.
 */
#include "personal/screens/notice_view.h"

#include "context/context.h"
#include "protocol/images/img_cache.h"
#include "protocol/notice_result.h"

std::shared_ptr<NoticeView> NoticeView::initWithFrame(const kit::Rect& frame, std::shared_ptr<Notice> notice,
                                                      std::weak_ptr<NoticeViewDelegate> delegate) {
    const auto& cache = Context::current().imgCache();
    // No cache, no notice or an empty imageUrl yields a null picture, so the page shows text only.
    std::shared_ptr<kit::Image> image =
        cache && notice && !notice->imageUrl.empty() ? cache->getImageWithName(notice->imageUrl) : nullptr;
    return initWithFrame(frame, std::move(notice), std::move(delegate), std::move(image));
}

std::shared_ptr<NoticeView> NoticeView::initWithFrame(const kit::Rect& frame, std::shared_ptr<Notice> notice,
                                                      std::weak_ptr<NoticeViewDelegate> delegate,
                                                      std::shared_ptr<kit::Image> image) {
    auto page = std::make_shared<NoticeView>(frame);
    page->setNotice(std::move(notice));
    page->setDelegate(std::move(delegate));
    // A null notice is read as a default-built one, so the inner view still gets title and
    // description strings.
    const Notice empty;
    const Notice& n = page->notice ? *page->notice : empty;
    page->labelImgView_ = LabelImgView::create({0, 0, frame.size.width, frame.size.height},
                                               std::static_pointer_cast<LabelImgViewDelegate>(page), n.title,
                                               n.description, image, LabelImgView::kImageLeftTextRight, true, 8);
    const bool hasTitle = !n.title.empty(), hasDescription = !n.description.empty();
    // Insets follow which texts exist: both get the taller top inset, one gets only side insets,
    // and none keeps the inner view's default.
    if (hasTitle && hasDescription)
        page->labelImgView_->setContentEdgeInset({17, 15, 15, 15});
    else if (hasTitle || hasDescription)
        page->labelImgView_->setContentEdgeInset({0, 15, 0, 15});
    page->labelImgView_->setTitleLabelTextColor(kit::Color::red());
    page->labelImgView_->setSubTitleLabelTextColor(kit::Color::red());
    page->labelImgView_->adjustTitleFontToShowWholeText();
    page->labelImgView_->adjustSubTitleFontToShowWholeText();
    page->addSubview(page->labelImgView_);
    return page;
}

void NoticeView::labelImgViewButtonClicked(kit::Button& button, LabelImgView&) {
    // The delegate is weak; once it is gone, taps are dropped.
    if (auto d = delegate.lock()) d->noticeViewButtonClicked(button, notice);
}
