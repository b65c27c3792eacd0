// The compass screen: the compass view, and a share button that sends its picture to WeChat.
#pragma once

#include <memory>

#include "personal/screens/common_share.h"
#include "ui/base/base_view_controller.h"

// Declared only, because the header holds it just through a shared pointer.
class MagneticNeedleView;

// Serves as its own share delegate: CommonShare calls back into sendAppContent with the scene the
// user picked.
class MagneticNeedleController : public BaseViewController, public CommonShareDelegate {
public:
    MagneticNeedleController();
    std::string className() const override { return "MagneticNeedleController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void sendAppContent(int scene) override;

    const std::shared_ptr<MagneticNeedleView>& magneticNeedleView() const { return magneticNeedleView_; }
    // Built on the first call and kept afterwards. The screen must already be owned by a shared
    // pointer at that point.
    const std::shared_ptr<CommonShare>& commonShare();
    // Stays empty until the share button has been pressed once; each later press replaces it.
    const std::shared_ptr<kit::Image>& shareImage() const { return shareImage_; }

private:
    std::shared_ptr<MagneticNeedleView> magneticNeedleView_;
    std::shared_ptr<CommonShare> commonShare_;
    std::shared_ptr<kit::Image> shareImage_;
};
