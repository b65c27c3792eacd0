/*
 * Drives the compass screen. The compass view is built at full screen size in the constructor, so
 * it starts listening to the location service before the screen loads. It is added under a
 * localised title with a share button. Usage records are logged on appear, disappear and share. A
 * share captures the compass view as a picture, then opens the share sheet. The sheet's later
 * scene choice arrives in sendAppContent, which sends that picture.
 */
#include "mapscreen/screens/magnetic_needle_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/magnetic_needle_view.h"
#include "context/context.h"

// Built through initWithFrame, so the view is registered for location and heading updates from the
// start.
MagneticNeedleController::MagneticNeedleController()
    : magneticNeedleView_(MagneticNeedleView::initWithFrame(
          {0, 0, Context::current().screenWidth(), Context::current().screenHeight()})) {}

// shared_from_this throws std::bad_weak_ptr if the screen is not held by a std::shared_ptr when
// the sheet is first needed.
const std::shared_ptr<CommonShare>& MagneticNeedleController::commonShare() {
    // Made on first use: the delegate (this screen) must be shared by then.
    if (!commonShare_)
        commonShare_ = std::make_shared<CommonShare>(
            std::static_pointer_cast<MagneticNeedleController>(shared_from_this()), true);
    return commonShare_;
}

void MagneticNeedleController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("compass"));
    setRightButtonItemWithTitle(Context::current().text("share"));
    view()->addSubview(magneticNeedleView_);
}

void MagneticNeedleController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

void MagneticNeedleController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("EK");
}

void MagneticNeedleController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("EKB");
}

void MagneticNeedleController::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("EKA");
    // The capture must come before the sheet opens, because sendAppContent only sends whatever
    // picture is stored here.
    shareImage_ = AuxiliaryFunc::captureView(*magneticNeedleView_);
    commonShare()->showShareSheet();
}

// Does nothing if no capture has been taken yet.
void MagneticNeedleController::sendAppContent(int scene) {
    if (shareImage_) WeiXinShare::sendImage(shareImage_, scene);
}
