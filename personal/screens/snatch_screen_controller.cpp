/*
 * Shows a screen capture held in bgImage and lets the user share or save it. The navigation bar's
 * right buttons are told apart by tag. Tag 0 opens a share sheet, which calls back sendAppContent
 * with a scene. Tag 1 hands the picture to the image picker's photo album, whose result comes back
 * asynchronously to imageDidFinishSaving for an alert. The picture view is built in viewDidLoad
 * and stretched to the window's bottom once it is on screen.
 */
#include "personal/screens/snatch_screen_controller.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/services/image_picker.h"
#include "kit/ui/base/control.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/screens/snatch_screen_view.h"
#include "ui/base/view_helper.h"

void SnatchScreenController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("截图");
    // rightButtonItemClicked tells these buttons apart by tag 0 and 1.
    setRightButtonItemWithTitleArray({"分享", "保存"});
    addSnatchScreenView();
}

void SnatchScreenController::addSnatchScreenView() {
    kit::Rect frame = view()->bounds();
    frame.origin.y = Context::current().belowIos7() ? -45 : -65;
    snatchScreenView_ = SnatchScreenView::initWithFrame(frame, bgImage);
    view()->addSubview(snatchScreenView_);
}

void SnatchScreenController::fitPictureToScreen() {
    // The capture is the whole screen's picture; the screen view is shorter than the screen, so
    // the picture reaches down to the screen's bottom edge instead of leaving a blank band.
    if (!snatchScreenView_ || !snatchScreenView_->superview()) return;
    kit::View* window = snatchScreenView_->window();
    if (!window) return;
    // Converted into window coordinates so the shortfall is measured against the window's bottom;
    // e.g. a view ending at 500 in a 568-high window grows by 68.
    const kit::Rect shown = snatchScreenView_->superview()->convertRectTo(snatchScreenView_->frame(), window);
    const float missing = window->bounds().maxY() - shown.maxY();
    if (missing <= 0) return;
    kit::Rect f = snatchScreenView_->frame();
    f.size.height += missing;
    snatchScreenView_->setFrame(f);
}

void SnatchScreenController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

void SnatchScreenController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Fitted here because only now is the view in a window; before that the early returns leave it
    // unchanged.
    fitPictureToScreen();
    Context::current().addRecord("EI");
}

void SnatchScreenController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("EIC");
    if (snatchScreenView_) snatchScreenView_->viewWillDisappear();
}

void SnatchScreenController::rightButtonItemClicked(kit::Control* sender) {
    if (!sender) return;
    if (sender->tag == 0) {
        Context::current().addRecord("EIA");
        presentOperateShareSheet();
    } else if (sender->tag == 1) {
        Context::current().addRecord("EIB");
        saveImageToPhotos(bgImage);
    }
}

void SnatchScreenController::presentOperateShareSheet() {
    // The share helper is made once and reused on later taps.
    if (!commonShare_)
        commonShare_ = CommonShare::initWithDelegate(
            std::static_pointer_cast<SnatchScreenController>(shared_from_this()), true);
    commonShare_->showShareSheet();
}

void SnatchScreenController::sendAppContent(int scene) {
    // Without a picture nothing is sent.
    if (bgImage) WeiXinShare::sendImage(bgImage, scene);
}

void SnatchScreenController::saveImageToPhotos(const std::shared_ptr<kit::Image>& image) {
    auto picker = ViewHelper::imagePicker();
    // With no picker the save is reported as failed at once, so the user still sees an alert.
    if (!picker) {
        imageDidFinishSaving(false);
        return;
    }
    std::weak_ptr<SnatchScreenController> weak = std::static_pointer_cast<SnatchScreenController>(shared_from_this());
    // The callback holds a weak pointer; if the screen is gone by then, no alert appears.
    picker->saveToPhotoAlbum(image, [weak](bool saved) {
        if (auto self = weak.lock()) self->imageDidFinishSaving(saved);
    });
}

void SnatchScreenController::imageDidFinishSaving(bool saved) {
    const std::string ok = "确定";
    AuxiliaryFunc::showAndRegisterAlertView(
        kit::AlertView::create("", saved ? kSavedMessage : kSaveFailedMessage, {}, &ok));
}
