// The add-merchant form's photo: chosen from the library or the camera, scaled and compressed at
// once, shown as a thumbnail, removable; and the dialog that offers to send it again.
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/data_extensions.h"
#include "context/skin_config_manage.h"
#include "feedback/screens/add_merchant_view.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/popover_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

constexpr const char* kAddPhoto = "上传商户门面照片";
constexpr const char* kPhotoAdded = "已添加商户门面照片";
constexpr const char* kAddPhotoTip = "上传后将极大提高申请通过率";
constexpr const char* kPhotoWaits = "等待提交";

std::shared_ptr<kit::ImagePicker> imagePicker() { return kit::OutsideKits::current().imagePicker; }

void setSizedText(kit::Label& label, const std::string& text) {
    label.text = text;
    label.sizeToFit();
}

}  // namespace

void AddMerchantView::buildPhotoArea(kit::View& area) {
    Context& context = Context::current();
    auto placeholder = context.image("photoIconImage");
    const kit::Size size = placeholder ? placeholder->size() : kit::Size{76, 76};
    leftImageView_ = std::make_shared<kit::ImageView>(kit::Rect{7, 7, size.width, size.height});
    leftImageView_->image = placeholder;
    leftImageView_->contentMode = kit::ContentMode::ScaleAspectFill;
    leftImageView_->clipsToBounds = true;
    leftImageView_->userInteractionEnabled = true;
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    std::weak_ptr<AddMerchantView> weak = self;
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addAction([weak](kit::GestureRecognizer&) {
        if (auto form = weak.lock()) form->addMerchantPicture();
    });
    leftImageView_->addGestureRecognizer(tap);
    area.addSubview(leftImageView_);

    auto removeImage = context.image("removePictureImage");
    const kit::Size removeSize = removeImage ? removeImage->size() : kit::Size{24, 24};
    removePictureButton_ = kit::Button::create(kit::ButtonType::Custom,
                                               {leftImageView_->frame().maxX() - removeSize.width / 2,
                                                leftImageView_->frame().origin.y - removeSize.height / 2,
                                                removeSize.width, removeSize.height});
    removePictureButton_->setImage(removeImage);
    removePictureButton_->hidden = true;
    removePictureButton_->addTarget(self, &AddMerchantView::removePictureButtonClicked, kit::ControlEventTouchUpInside);
    area.addSubview(removePictureButton_);

    uploadPictureLabel_ = std::make_shared<kit::Label>(kit::Rect{93, 21, 0, 0});
    uploadPictureLabel_->font = kit::Font::system(15);
    setSizedText(*uploadPictureLabel_, kAddPhoto);
    area.addSubview(uploadPictureLabel_);
    uploadTipLabel_ = std::make_shared<kit::Label>(kit::Rect{93, uploadPictureLabel_->frame().maxY() + 7, 0, 0});
    uploadTipLabel_->font = kit::Font::system(13);
    if (SkinConfigManage* skin = context.skin().get()) uploadTipLabel_->textColor = skin->contentFontColor();
    setSizedText(*uploadTipLabel_, kAddPhotoTip);
    area.addSubview(uploadTipLabel_);

    const std::string cancel = context.text("cancel");
    std::vector<std::string> buttons{"上传相册照片"};
    if (isSupportCamera()) buttons.push_back("拍照");
    imageActionSheet_ = kit::ActionSheet::create("", std::static_pointer_cast<kit::ActionSheetDelegate>(self), &cancel,
                                                 nullptr, buttons);
    // On a tablet the picker shows in a popover; closed by a touch outside it, the picker
    // gives up too, so it waits for no answer.
    if (context.isIpad()) {
        imagePopoverController_ = std::make_shared<kit::PopoverController>(std::make_shared<kit::View>());
        imagePopoverController_->setPopoverContentSize({320, 480});
        imagePopoverController_->didDismiss = [] {
            if (auto picker = imagePicker()) picker->dismiss();
        };
    }
}

bool AddMerchantView::isSupportCamera() const {
    auto picker = imagePicker();
    return picker && picker->isSourceAvailable(kit::ImagePickerSource::Camera);
}

void AddMerchantView::addMerchantPicture() {
    Context::current().addRecord("MFP");
    hideKeyBoard();
    showCategoryBorder(false);
    imageActionSheet_->showInView(view().get());
}

void AddMerchantView::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int index) {
    Context& context = Context::current();
    const bool camera = isSupportCamera();
    if (index < 0) {
        imageActionSheet_->dismissWithClickedButtonIndex(imageActionSheet_->numberOfButtons() - 1, true);
    } else if (index == 0) {
        context.addRecord("MFQ");
        openImagePickerWithSourceType(0);
    } else if (index == 1 && camera) {
        context.addRecord("MFR");
        openImagePickerWithSourceType(1);
    } else {
        context.addRecord("MFS");
    }
}

void AddMerchantView::openImagePickerWithSourceType(int source) {
    auto picker = imagePicker();
    if (!picker) return;
    // A phone's picker covers the application; a tablet's points from the thumbnail.
    if (!imagePopoverController_) Context::current().setThirdViewIsShowing(true);
    std::weak_ptr<AddMerchantView> weak = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    picker->present(source == 1 ? kit::ImagePickerSource::Camera : kit::ImagePickerSource::PhotoLibrary,
                    [weak](std::optional<kit::PickedImage> picked) {
                        if (auto form = weak.lock()) form->imagePicked(picked);
                    });
    if (imagePopoverController_) {
        imagePopoverController_->presentPopoverFromRect(leftImageView_->convertRectTo(leftImageView_->bounds(), view().get()),
                                                        view().get(), kit::PopoverArrowDirectionAny, true);
        // The picker's screens ask for this size inside a popover.
        imagePopoverController_->setPopoverContentSize({800, 800}, true);
    }
}

kit::Size AddMerchantView::scaledPhotoSize(kit::Size size) {
    if (size.width <= kMaxPhotoSide && size.height <= kMaxPhotoSide) return size;
    if (size.width > size.height) return {kMaxPhotoSide, size.height * kMaxPhotoSide / size.width};
    return {size.width * kMaxPhotoSide / size.height, kMaxPhotoSide};
}

std::vector<uint8_t> AddMerchantView::compressedDataWithImage(const kit::Image& image) {
    std::vector<uint8_t> data = image.jpegData(1.0f);
    if (data.size() > kMaxPhotoBytes)
        data = image.jpegData(static_cast<float>(kMaxPhotoBytes) / static_cast<float>(data.size()));
    return data;
}

void AddMerchantView::imagePicked(const std::optional<kit::PickedImage>& picked) {
    Context& context = Context::current();
    auto picker = imagePicker();
    if (picked && picked->original) {
        std::shared_ptr<kit::Image> image = picked->original;
        const kit::Size size = image->size();
        const kit::Size scaled = scaledPhotoSize(size);
        if (scaled != size) image = ViewHelper::imageWithImage(image, scaled);
        if (image) {
            leftImageView_->image = image;
            leftImageView_->setNeedsDisplay();
            leftImageData = compressedDataWithImage(*image);
            // A photo just taken goes to the album too; nobody waits for it.
            if (!picked->referenceUrl && picker && leftImageData)
                picker->saveToPhotoAlbum(kit::Image::fromBytes(*leftImageData), [](bool) {});
            if (leftImageData && !leftImageData->empty()) {
                pictureMD5 = MD5String(*leftImageData);
                showPhotoState(true);
            }
        }
    }
    context.setThirdViewIsShowing(false);
    if (picker) picker->dismiss();
    if (imagePopoverController_) imagePopoverController_->dismissPopoverAnimated(true);
}

void AddMerchantView::showPhotoState(bool attached) {
    removePictureButton_->hidden = !attached;
    setSizedText(*uploadPictureLabel_, attached ? kPhotoAdded : kAddPhoto);
    setSizedText(*uploadTipLabel_, attached ? kPhotoWaits : kAddPhotoTip);
}

void AddMerchantView::removePictureButtonClicked() {
    Context& context = Context::current();
    context.addRecord("MFO");
    if (!leftImageData) return;
    const std::string cancel = context.text("cancel");
    auto alert = kit::AlertView::create("", "确定要删除该照片吗？",
                                        std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()), &cancel,
                                        {context.text("ok")});
    alert->tag = kRemovePhotoAlertTag;
    showRegisteredAlert(alert);
}

void AddMerchantView::handleChangeCityEvent() {
    // A picker in a popover goes with the city; on a phone the modal picker stays.
    if (!imagePopoverController_ || !imagePopoverController_->isPopoverVisible()) return;
    if (auto picker = imagePicker()) picker->dismiss();
    imagePopoverController_->dismissPopoverAnimated(true);
}

// ---- the retry dialog ----

void AddMerchantView::buildUploadFailedView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    const float height = context.screenHeight();
    uploadPictureFailedView_ = std::make_shared<kit::View>(kit::Rect{0, 0, width, height + 20});
    auto dim = std::make_shared<kit::View>(kit::Rect{0, 0, width, height + 20});
    dim->backgroundColor = kit::Color{0, 0, 0, 0.5f};
    uploadPictureFailedView_->addSubview(dim);
    auto panel = ViewGenerator::getStretchableImageViewWithRect(
        {(width - 296) / 2, (height - 280) / 2 + 110, 296, 140}, "fenWeiBgImage");
    panel->userInteractionEnabled = true;
    uploadPictureFailedView_->addSubview(panel);
    auto message = std::make_shared<kit::Label>(kit::Rect{59, 28, 188, 35});
    message->text = "图片上传失败，是否重试？";
    message->font = kit::Font::system(15);
    panel->addSubview(message);
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    auto cancel = kit::Button::create(kit::ButtonType::Custom, {12, 85, 100, 38});
    cancel->setBackgroundImage(context.image("serviceDateCancelImage"));
    cancel->setTitle(context.text("cancel"));
    cancel->setTitleColor(kit::Color::black());
    cancel->setTitleFont(kit::Font::system(15));
    cancel->addTarget(self, &AddMerchantView::failedCancelButtonClicked, kit::ControlEventTouchUpInside);
    panel->addSubview(cancel);
    auto ok = kit::Button::create(kit::ButtonType::Custom, {122, 85, 160, 38});
    if (auto image = context.image("serviceDateOKImage")) ok->setBackgroundImage(image->stretchable(10, 10));
    ok->setTitle(context.text("ok"));
    ok->setTitleColor(kit::Color::whiteColor());
    ok->setTitleFont(kit::Font::system(15));
    ok->addTarget(self, &AddMerchantView::failedOkButtonClicked, kit::ControlEventTouchUpInside);
    panel->addSubview(ok);
}

void AddMerchantView::failedCancelButtonClicked() { hideFullScreen(uploadPictureFailedView_); }

void AddMerchantView::failedOkButtonClicked() {
    photoAnswer_ = Answer::pending;
    uploadMerchantPhotoRequest_->sendNewRequest();
    hideFullScreen(uploadPictureFailedView_);
}
