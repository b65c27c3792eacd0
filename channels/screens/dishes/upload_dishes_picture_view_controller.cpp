#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/data_extensions.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/upload_image_request.h"

UploadDishesPictureViewController::UploadDishesPictureViewController(std::shared_ptr<kit::Image> picture,
                                                                     std::optional<std::string> dishId)
    : image(std::move(picture)), dishId(std::move(dishId)) {
    Context& context = Context::current();
    const float w = context.screenWidth(), h = context.screenHeight();
    dishesPictureImageView = std::make_shared<kit::ImageView>(kit::Rect(8, 8, w - 16, h - 108));
    // The photo keeps its proportions inside the frame.
    dishesPictureImageView->contentMode = kit::ContentMode::ScaleAspectFit;
    const kit::Rect shown = dishesPictureImageView->frame();
    const float b = (shown.size.width - 8) / 2;
    cancelButton = panelButton(kit::Rect(shown.origin.x, shown.maxY() + 8, b, 38), "serviceDateCancelImage",
                               kit::Color::black(), context.text("cancel"));
    okButton = panelButton(kit::Rect(shown.maxX() - b, shown.maxY() + 8, b, 38), "serviceDateOKImage",
                           kit::Color::whiteColor(), context.text("ok"));
    if (image) {
        dishesPictureImageView->image = image;
        dishesImageData = compressedDataWithImage(*image);
    }
    uploadDishesImageRequest = std::make_shared<UploadImageRequest>();
    uploadPictureFailedView = std::make_shared<kit::View>(kit::Rect(0, 0, w, h + 20));
    pictureMD5 = dishesImageData ? MD5String(std::span<const uint8_t>(*dishesImageData)) : "";
}

UploadDishesPictureViewController::~UploadDishesPictureViewController() {
    if (uploadDishesImageRequest) uploadDishesImageRequest->cancelRequest();
    if (uploadPictureFailedView && uploadPictureFailedView->superview())
        Context::current().detachFullScreenView(*uploadPictureFailedView);
}

std::shared_ptr<kit::Button> UploadDishesPictureViewController::panelButton(const kit::Rect& frame,
                                                                            const char* skinImage,
                                                                            kit::Color titleColor,
                                                                            const std::string& title) {
    auto button = kit::Button::create(kit::ButtonType::Custom, frame);
    if (auto background = Context::current().image(skinImage)) button->setBackgroundImage(background->stretchable(10, 10));
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->setTitleFont(kit::Font::system(15));
    return button;
}

std::vector<uint8_t> UploadDishesPictureViewController::compressedDataWithImage(const kit::Image& picture) {
    std::vector<uint8_t> data = picture.jpegData(1.0f);
    if (data.size() > kMaxJpegBytes)
        data = picture.jpegData(static_cast<float>(kMaxJpegBytes) / static_cast<float>(data.size()));
    return data;
}

void UploadDishesPictureViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    const float w = context.screenWidth(), h = context.screenHeight();
    setTitle(context.text("uploadPicture"));
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();
    auto self = std::static_pointer_cast<UploadDishesPictureViewController>(shared_from_this());
    uploadDishesImageRequest->setDelegate(self, requestAction(self, &UploadDishesPictureViewController::UploadDishesImageRequestFinished));
    cancelButton->addTarget(self, &UploadDishesPictureViewController::cancelButtonClicked, kit::ControlEventTouchUpInside);
    okButton->addTarget(self, &UploadDishesPictureViewController::okButtonClicked, kit::ControlEventTouchUpInside);
    view()->addSubview(dishesPictureImageView);
    view()->addSubview(cancelButton);
    view()->addSubview(okButton);

    // The retry panel, shown over the whole screen when the server refuses the picture.
    uploadPictureFailedView->backgroundColor = kit::Color::clear();
    auto dim = std::make_shared<kit::View>(uploadPictureFailedView->bounds());
    dim->backgroundColor = kit::Color::black();
    dim->alpha = 0.5f;
    uploadPictureFailedView->addSubview(dim);
    auto panel = std::make_shared<kit::ImageView>(kit::Rect((w - 296) / 2, (h - 280) / 2 + 110, 296, 140));
    if (auto background = context.image("fenWeiBgImage")) panel->image = background->stretchable(20, 20);
    panel->userInteractionEnabled = true;
    auto label = std::make_shared<kit::Label>(kit::Rect(59, 28, 188, 35));
    label->backgroundColor = kit::Color::clear();
    label->font = kit::Font::system(15);
    label->text = kRetryText;
    panel->addSubview(label);
    auto failedCancel = panelButton(kit::Rect(12, 85, 100, 38), "serviceDateCancelImage", kit::Color::black(),
                                    context.text("cancel"));
    failedCancel->addTarget(self, &UploadDishesPictureViewController::failedCancelButtonClicked,
                            kit::ControlEventTouchUpInside);
    auto failedOk = panelButton(kit::Rect(122, 85, 160, 38), "serviceDateOKImage", kit::Color::whiteColor(),
                                context.text("ok"));
    failedOk->addTarget(self, &UploadDishesPictureViewController::failedOkButtonClicked, kit::ControlEventTouchUpInside);
    panel->addSubview(failedCancel);
    panel->addSubview(failedOk);
    uploadPictureFailedView->addSubview(panel);
}

void UploadDishesPictureViewController::sendUpload() {
    uploadDishesImageRequest->setChecksum(pictureMD5);
    uploadDishesImageRequest->setType("image");
    uploadDishesImageRequest->setRefdty("24");
    uploadDishesImageRequest->setRefid(dishId);
    uploadDishesImageRequest->setImageData(dishesImageData);
    uploadDishesImageRequest->sendNewRequest();
}

void UploadDishesPictureViewController::okButtonClicked() {
    // Without a picture there is nothing to send, and no waiting view to close again.
    if (!dishesImageData) return;
    sendUpload();
    auto waiting = Context::current().loadingAnimationView();
    if (!waiting) return;
    waiting->setDelegate(std::static_pointer_cast<UploadDishesPictureViewController>(shared_from_this()));
    waiting->showModalBlackBgWithCancelBtnLoadingViewWithText(Context::current().text("reportErrorPrompt"));
}

void UploadDishesPictureViewController::UploadDishesImageRequestFinished(const std::shared_ptr<UploadImageResult>& result) {
    Context& context = Context::current();
    if (auto waiting = context.loadingAnimationView()) waiting->hideLoadingView();
    if (!result) {
        auto alert = kit::AlertView::create("", context.text("netError"), {}, nullptr, {context.text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    if (result->responseCode == 200) {
        auto alert = kit::AlertView::create("", context.text("successToSubmitDishesPicture"), {}, nullptr,
                                            {context.text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        if (auto* navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    context.attachFullScreenView(uploadPictureFailedView);
}

void UploadDishesPictureViewController::failedOkButtonClicked() {
    uploadDishesImageRequest->sendNewRequest();
    removeUploadPictureFailedView();
}

void UploadDishesPictureViewController::failedCancelButtonClicked() { removeUploadPictureFailedView(); }

void UploadDishesPictureViewController::removeUploadPictureFailedView() {
    Context::current().detachFullScreenView(*uploadPictureFailedView);
}

void UploadDishesPictureViewController::askToGiveUp() {
    Context& context = Context::current();
    const std::string cancel = context.text("cancel");
    auto alert = kit::AlertView::create("", kGiveUpMessage,
                                        std::weak_ptr<kit::AlertViewDelegate>(std::static_pointer_cast<UploadDishesPictureViewController>(shared_from_this())),
                                        &cancel, {context.text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void UploadDishesPictureViewController::cancelButtonClicked() {
    if (dishesImageData) askToGiveUp();
}

void UploadDishesPictureViewController::leftButtonItemClicked(kit::Control*) {
    if (dishesImageData) {
        askToGiveUp();
        return;
    }
    // A screen without a picture has nothing to lose: back simply leaves it.
    BaseViewController::leftButtonItemClicked(nullptr);
}

void UploadDishesPictureViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (alert.message() == kGiveUpMessage && index == 1) {
        uploadDishesImageRequest->cancelRequest();
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void UploadDishesPictureViewController::modalBlackBackGroundViewClosed() { uploadDishesImageRequest->cancelRequest(); }

void UploadDishesPictureViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    uploadDishesImageRequest->cancelRequest();
}
