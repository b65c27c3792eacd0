#include "search/screens/results/search_title_view.h"

#include <algorithm>

#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/controls/image_view.h"
#include "context/context.h"

std::shared_ptr<SearchTitleView> SearchTitleView::initWithFrame(const kit::Rect& frame,
                                                                std::weak_ptr<SearchTitleDelegate> delegate) {
    auto view = std::make_shared<SearchTitleView>(frame);
    view->addLabelViewWithFrame(frame);
    view->searchTitleDelegate = std::move(delegate);
    return view;
}

void SearchTitleView::addLabelViewWithFrame(const kit::Rect& frame) {
    auto box = std::make_shared<kit::ImageView>(kit::Rect(0, 0, frame.size.width, frame.size.height));
    if (auto image = Context::current().image("searchBarBgImage")) box->image = image->stretchable(5, 0);
    box->userInteractionEnabled = true;
    // The navigation bar narrows the title view to the room between its buttons; the box follows.
    box->autoresizingMask = kit::AutoresizingFlexibleWidth;
    std::weak_ptr<SearchTitleView> weak = std::static_pointer_cast<SearchTitleView>(shared_from_this());
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addAction([weak](kit::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGestureRecognizer();
    });
    box->addGestureRecognizer(tap);
    addSubview(box);
    labelSize = kit::Size{frame.size.width - 16, frame.size.height};
    titleLabel = std::make_shared<kit::Label>();
    titleLabel->lineBreakMode = kit::LineBreakMode::TruncateTail;
    subTitleLabel = std::make_shared<kit::Label>();
    for (const auto& label : {titleLabel, subTitleLabel}) {
        label->font = kit::Font::system(15);
        label->textColor = kit::Color::gray();
        label->backgroundColor = kit::Color::clear();
        label->userInteractionEnabled = false;
        box->addSubview(label);
    }
}

void SearchTitleView::setTitle(const std::string& title, const std::string& subTitle) {
    if (!title.empty()) {
        titleLabel->text = title;
        titleLabel->sizeToFit();
    }
    if (!subTitle.empty()) {
        subTitleLabel->text = subTitle;
        subTitleLabel->sizeToFit();
    }
    float tw = titleLabel->frame().size.width, th = titleLabel->frame().size.height;
    const float sw = subTitleLabel->frame().size.width, sh = subTitleLabel->frame().size.height;
    if (tw + sw > labelSize.width) tw = std::max(0.0f, labelSize.width - sw);
    titleLabel->setFrame(kit::Rect(8, (labelSize.height - th) / 2, tw, th));
    subTitleLabel->setFrame(kit::Rect(8 + tw, (labelSize.height - sh) / 2, sw, sh));
}

void SearchTitleView::tapGestureRecognizer() {
    if (auto delegate = searchTitleDelegate.lock()) delegate->onSearchTitleClicked();
}
