#include "ui/ok_cancel_view.h"

#include "app/kovra_map_init.h"
#include "kit/ui/image_view.h"
#include "ui/skin_image.h"

OkCancelView::OkCancelView(const kit::Rect& frame, std::weak_ptr<OkCancelViewDelegate> delegate,
                           std::shared_ptr<kit::View> title, int type)
    : kit::View(frame), delegate_(std::move(delegate)) {
    backgroundColor = kit::Color::whiteColor();
    if (type == kCancelAndOk || type == kCancelOnly) addCancelButton();
    if (type == kCancelAndOk || type == kOkOnly) addOkButton();
    auto line = skinImage("boxViewHlineImage");
    float lineHeight = line ? line->size().height : 1;
    KovraMapInit* context = KovraMapInit::shared();
    float width = context ? context->screenWidth() : frame.size.width;
    auto lineView = kit::make<kit::ImageView>(kit::Rect(0, frame.size.height - lineHeight, width, lineHeight));
    lineView->image = line;
    addSubview(lineView);
    if (title) {
        titleView = std::move(title);
        sizeTitleViewToFit();
        addSubview(titleView);
    }
}

std::shared_ptr<kit::Button> OkCancelView::makeButton(const std::string& imageName, bool cancel) {
    auto image = skinImage(imageName);
    kit::Size size = image ? image->size() : kit::Size{};
    auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, 0, size.width, size.height));
    button->setImage(image);
    // The buttons go straight to the delegate, as their target.
    std::weak_ptr<OkCancelViewDelegate> weak = delegate_;
    button->addAction(kit::ControlEventTouchUpInside, [weak, cancel](kit::Control& c) {
        auto d = weak.lock();
        if (!d) return;
        if (cancel) d->OkCancelViewCancelButtonClicked(static_cast<kit::Button&>(c));
        else d->okCancelViewOkButtonClicked(static_cast<kit::Button&>(c));
    });
    return button;
}

void OkCancelView::addCancelButton() {
    cancelButton_ = makeButton("cancelCrossImage", true);
    kit::Size s = cancelButton_->frame().size;
    cancelButton_->setFrame(kit::Rect(kButtonMargin, (bounds().size.height - s.height) / 2, s.width, s.height));
    addSubview(cancelButton_);
}

void OkCancelView::addOkButton() {
    okButton_ = makeButton("confirmOrangeImage", false);
    kit::Size s = okButton_->frame().size;
    okButton_->setFrame(kit::Rect(bounds().size.width - kButtonMargin - s.width, (bounds().size.height - s.height) / 2,
                                  s.width, s.height));
    addSubview(okButton_);
}

void OkCancelView::sizeTitleViewToFit() {
    if (!titleView) return;
    titleView->sizeToFit();
    kit::Size s = titleView->frame().size;
    s.width += 3;
    titleView->setFrame(kit::Rect((bounds().size.width - s.width) / 2, (bounds().size.height - s.height) / 2,
                                  s.width, s.height));
}
