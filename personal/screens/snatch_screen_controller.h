// The screen capture: the captured map picture with its hint, shared to WeChat or saved in
// the photo album.
#pragma once

#include <memory>

#include "kit/gfx/image.h"
#include "personal/screens/common_share.h"
#include "ui/base/base_view_controller.h"

class SnatchScreenView;

class SnatchScreenController : public BaseViewController, public CommonShareDelegate {
public:
    static constexpr const char* kSavedMessage = "图片保存成功";
    static constexpr const char* kSaveFailedMessage = "图片保存失败";

    // Keeps the picture (initWithBgImage).
    explicit SnatchScreenController(std::shared_ptr<kit::Image> bgImage) : bgImage(std::move(bgImage)) {}
    std::string className() const override { return "SnatchScreenController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The picture view over the screen view's bounds, moved up under the bar.
    void addSnatchScreenView();
    // Down to the screen's bottom edge once the screen is shown.
    void fitPictureToScreen();
    // "分享" (tag 0) and "保存" (tag 1).
    void rightButtonItemClicked(kit::Control* sender) override;
    // The menu without SMS, made once.
    void presentOperateShareSheet();
    void sendAppContent(int scene) override;
    void saveImageToPhotos(const std::shared_ptr<kit::Image>& image);
    void imageDidFinishSaving(bool saved);

    std::shared_ptr<kit::Image> bgImage;
    const std::shared_ptr<SnatchScreenView>& snatchScreenView() const { return snatchScreenView_; }
    const std::shared_ptr<CommonShare>& commonShare() const { return commonShare_; }

private:
    std::shared_ptr<SnatchScreenView> snatchScreenView_;
    std::shared_ptr<CommonShare> commonShare_;
};
