#include "channels/screens/dishes/image_picker.h"

#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "ui/base/view_helper.h"

std::shared_ptr<ImagePicker> ImagePicker::initWithDelegate(std::weak_ptr<ImagePickerDelegate> delegate, kit::View* view) {
    auto picker = std::make_shared<ImagePicker>();
    picker->delegate_ = std::move(delegate);
    picker->view_ = view;
    return picker;
}

kit::Size ImagePicker::scaledSize(kit::Size size) {
    if (!(size.width > kMaxSide) && !(size.height > kMaxSide)) return size;
    if (size.width > size.height) return {kMaxSide, size.height * kMaxSide / size.width};
    return {size.width * kMaxSide / size.height, kMaxSide};
}

void ImagePicker::presentAcctionSheet() {
    auto picker = ViewHelper::imagePicker();
    camera_ = picker && picker->isSourceAvailable(kit::ImagePickerSource::Camera);
    std::vector<std::string> buttons{kAlbumTitle};
    if (camera_) buttons.push_back(kCameraTitle);
    const std::string cancel = Context::current().text("cancel");
    actionSheet_ = kit::ActionSheet::create("", weak_from_this(), &cancel, nullptr, buttons);
    kit::View* host = view_;
    if (!host) host = kit::Application::shared().keyWindow().get();
    actionSheet_->showInView(host);
}

void ImagePicker::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int index) {
    std::optional<kit::ImagePickerSource> source;
    if (index == 0) source = kit::ImagePickerSource::PhotoLibrary;
    else if (index == 1 && camera_) source = kit::ImagePickerSource::Camera;
    auto picker = ViewHelper::imagePicker();
    if (!source || !picker) return;
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    // A system screen is up until the picker answers.
    Context::current().setThirdViewIsShowing(true);
    picker->present(*source, [weak](std::optional<kit::PickedImage> chosen) {
        if (auto self = weak.lock()) self->picked(chosen);
    });
}

void ImagePicker::picked(const std::optional<kit::PickedImage>& chosen) {
    Context::current().setThirdViewIsShowing(false);
    auto picker = ViewHelper::imagePicker();
    if (picker) picker->dismiss();
    if (!chosen || !chosen->original) return;
    std::shared_ptr<kit::Image> image = chosen->original;
    const kit::Size scaled = scaledSize(image->size());
    if (scaled != image->size()) image = ViewHelper::imageWithImage(image, scaled);
    if (!image) return;
    // A photo just taken is kept in the album too; nobody waits for it.
    if (!chosen->referenceUrl && picker) picker->saveToPhotoAlbum(image, [](bool) {});
    if (auto delegate = delegate_.lock()) delegate->didFinishPickingMediaWithImage(image);
}
