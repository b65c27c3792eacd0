#include "ui/masks/ok_cancel_view.h"

#include "context/context.h"
#include "ui/base/view_helper.h"

OkCancelView::OkCancelView(const kit::Rect& frame, std::weak_ptr<OkCancelViewDelegate> delegate,
                           std::shared_ptr<kit::View> title, int type)
    : kit::View(frame), delegate_(std::move(delegate)) {
    backgroundColor = kit::Color::whiteColor();
    if (type == kCancelAndOk || type == kCancelOnly) addCancelButton();
    if (type == kCancelAndOk || type == kOkOnly) addOkButton();
    auto line = Context::current().image("boxViewHlineImage");
    ViewHelper::addImage(line, 0, Context::current().screenWidth(), line ? line->size().height : 1, *this);
    if (title) {
        titleView = std::move(title);
        sizeTitleViewToFit();
        addSubview(titleView);
    }
}

std::shared_ptr<kit::Button> OkCancelView::makeButton(const std::string& imageName, bool cancel) {
    // The buttons go straight to the delegate, as their target.
    std::weak_ptr<OkCancelViewDelegate> weak = delegate_;
    return ViewHelper::getButtonWithImageName(imageName, [weak, cancel](kit::Button& button) {
        auto d = weak.lock();
        if (!d) return;
        if (cancel)
            d->OkCancelViewCancelButtonClicked(button);
        else
            d->okCancelViewOkButtonClicked(button);
    });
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
