// The photo choice of the dish screens: a sheet offering an album photo or, where a camera
// exists, a new one; the picture, at most 800 points on its longer side, goes to the delegate.
// The album and camera are the outside kits' image picker.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/base/geometry.h"
#include "kit/ui/containers/action_sheet.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class Image;
class View;
struct PickedImage;
}  // namespace kit

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void didFinishPickingMediaWithImage(const std::shared_ptr<kit::Image>& image) = 0;
};

class ImagePicker : public kit::ActionSheetDelegate, public std::enable_shared_from_this<ImagePicker> {
public:
    static constexpr float kMaxSide = 800;
    static constexpr const char* kAlbumTitle = "上传相册照片";
    static constexpr const char* kCameraTitle = "拍照";

    // The delegate is not retained; the sheet shows over the view (the key window without one).
    static std::shared_ptr<ImagePicker> initWithDelegate(std::weak_ptr<ImagePickerDelegate> delegate,
                                                         kit::View* view = nullptr);
    void presentAcctionSheet();
    // The view a tablet popover points from.
    void setInview(kit::View* view) { view_ = view; }
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;

    const std::shared_ptr<kit::ActionSheet>& actionSheet() const { return actionSheet_; }
    // The size a picture is brought down to.
    static kit::Size scaledSize(kit::Size size);

private:
    void picked(const std::optional<kit::PickedImage>& picked);

    std::weak_ptr<ImagePickerDelegate> delegate_;
    kit::View* view_ = nullptr;
    std::shared_ptr<kit::ActionSheet> actionSheet_;
    bool camera_ = false;
};
