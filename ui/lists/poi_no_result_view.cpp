#include "ui/lists/poi_no_result_view.h"

#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

POINoResultView::POINoResultView(const kit::Rect& frame) : kit::View(frame) {
    std::shared_ptr<kit::Image> image = Context::current().image("loadingFailImage");
    kit::Size size = image ? image->size() : kit::Size{};
    imgView_ = std::make_shared<kit::ImageView>(
        kit::Rect{(Context::current().screenWidth() - size.width) / 2, 0, size.width, size.height});
    imgView_->image = image;
    noResultLabel_ = std::make_shared<kit::Label>();
    noResultLabel_->textAlignment = kit::TextAlignment::Center;
    Context& context = Context::current();
    noResultLabel_->textColor = context.skin() ? context.skin()->isLoadingTextColor()
                                               : kit::Color::rgb(0x6C6C6C);
    noResultLabel_->font = kit::Font::system(14);
    noResultLabel_->numberOfLines = 0;
    noResultLabel_->backgroundColor = kit::Color::clear();
    // The button covers the view's own space: its bounds, wherever the view itself sits.
    refreshTransparentBtn_ = kit::Button::create(kit::ButtonType::Custom, bounds());
    refreshTransparentBtn_->backgroundColor = kit::Color::clear();
    refreshTransparentBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) {
        if (tapAction_) {
            auto action = tapAction_;
            action();
        }
    });
    addSubview(imgView_);
    addSubview(noResultLabel_);
    addSubview(refreshTransparentBtn_);
}

void POINoResultView::setFrame(const kit::Rect& frame) {
    kit::View::setFrame(frame);
    if (refreshTransparentBtn_) refreshTransparentBtn_->setFrame(bounds());
}

void POINoResultView::setTapAction(std::function<void()> action) { tapAction_ = std::move(action); }

void POINoResultView::showWithFrameY(float y, const std::string& text) {
    kit::Rect image = imgView_->frame();
    imgView_->setFrame({(frame().size.width - image.size.width) / 2, y, image.size.width, image.size.height});
    refreshLabelFrame(text);
}

void POINoResultView::showWithText(const std::string& text) {
    showWithFrameY((Context::current().screenHeight() - 70) / 2 - 45, text);
}

void POINoResultView::showNoResultView() { showWithText(Context::current().text("noPoiDataReceived")); }

void POINoResultView::showNetProblemView() { showWithText(kNetProblemText); }

void POINoResultView::showNoResultViewWithTip(const std::string& text) { showWithText(text); }

void POINoResultView::showView(bool noResult) {
    if (noResult)
        showNoResultView();
    else
        showNetProblemView();
}

void POINoResultView::refreshLabelFrame(const std::string& text) {
    noResultLabel_->setFrame({});
    noResultLabel_->text = text;
    noResultLabel_->sizeToFit();
    kit::Size size = noResultLabel_->frame().size;
    kit::Rect image = imgView_->frame();
    noResultLabel_->setFrame({(bounds().size.width - size.width) / 2,
                              image.origin.y + image.size.height + 8, size.width, size.height});
}
