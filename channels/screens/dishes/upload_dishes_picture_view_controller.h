// The screen that shows a chosen dish photo and uploads it, with a retry panel when the server
// refuses it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

namespace kit {
class Button;
class Image;
class ImageView;
class View;
}  // namespace kit
class UploadImageRequest;
class UploadImageResult;

// Besides the base controller's hooks, the alert and modal-background handlers below are overrides
// inherited from its two bases; the class is also the loading animation's
// LoadingAnimationViewDelegate.
class UploadDishesPictureViewController : public BaseViewController, public LoadingAnimationViewDelegate {
public:
    // 102400 bytes is 100 × 1024, the 100 KB ceiling that compressedDataWithImage aims for, so a
    // picture whose full-quality JPEG is at or under it keeps that first encoding.
    static constexpr size_t kMaxJpegBytes = 102400;
    static constexpr const char* kGiveUpMessage = "你确定要放弃添加图片吗？";
    static constexpr const char* kRetryText = "图片上传失败，是否重试？";

    UploadDishesPictureViewController(std::shared_ptr<kit::Image> image, std::optional<std::string> dishId);
    ~UploadDishesPictureViewController() override;
    std::string className() const override { return "UploadDishesPictureViewController"; }

    // JPEG at full quality; when that is longer than 100 KB, once more at the quality that
    // would bring it to 100 KB.
    static std::vector<uint8_t> compressedDataWithImage(const kit::Image& image);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void cancelButtonClicked();
    void okButtonClicked();
    void failedCancelButtonClicked();
    void failedOkButtonClicked();
    void removeUploadPictureFailedView();
    void UploadDishesImageRequestFinished(const std::shared_ptr<UploadImageResult>& result);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void modalBlackBackGroundViewClosed() override;

    // image is the photo as given to the constructor; dishId is empty when the constructor was
    // given no dish identifier.
    std::shared_ptr<kit::Image> image;
    std::optional<std::string> dishId;
    std::optional<std::vector<uint8_t>> dishesImageData;
    std::string pictureMD5;
    std::shared_ptr<kit::ImageView> dishesPictureImageView;
    std::shared_ptr<kit::Button> cancelButton, okButton;
    std::shared_ptr<UploadImageRequest> uploadDishesImageRequest;
    std::shared_ptr<kit::View> uploadPictureFailedView;

private:
    void askToGiveUp();
    void sendUpload();
    // Builds one panel button from its frame, skin image name, title colour and title; kept
    // private so only this controller's own panels use it.
    std::shared_ptr<kit::Button> panelButton(const kit::Rect& frame, const char* skinImage, kit::Color titleColor,
                                             const std::string& title);
};
