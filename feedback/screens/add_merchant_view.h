// The add-merchant form: name, category, city, address, phone, position, opening days and
// hours, a shop-front photo and the user's own number, sent as one report and one upload.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/location_manager.h"
#include "feedback/records/area_code.h"
#include "feedback/screens/merchant/merchant_service_time_view.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/scroll_view.h"
#include "mapdata/screens/select_city_controller.h"
#include "protocol/feedback_request.h"
#include "protocol/upload_image_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/masks/mask_view.h"
#include "ui/waiting/loading_animation_view.h"

class FilterDataSource;
class TextField_Tip;
class UploadImageResult;

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class PopoverController;
struct PickedImage;
}  // namespace kit

// AddMerchantView is a view controller that is also the delegate of the city chooser, the
// text-field tips, the service-time view, the mask, the loading animation, the action sheet and
// the location events. Each of those components therefore calls back into this one object, which
// keeps all the form's state.
class AddMerchantView : public BaseViewController,
                        public SelectCityDelegate,
                        public TextFieldTipDelegateProtocol,
                        public MerchantServiceTimeViewDelegate,
                        public MaskViewDelegate,
                        public LoadingAnimationViewDelegate,
                        public kit::ActionSheetDelegate,
                        public LocationEventHandleProtocol {
public:
    static constexpr float kMaxPhotoSide = 800;
    // 102400 is 100 × 1024. By the comment on compressedDataWithImage, a first JPEG pass of 204800
    // bytes is encoded again at quality 102400 / 204800 = 0.5.
    static constexpr size_t kMaxPhotoBytes = 102400;
    static constexpr size_t kPhoneLength = 15;
    static constexpr size_t kYourNumberLength = 11;
    // The two alert tags differ, so the one alertViewClickedButtonAtIndex callback can tell the
    // remove-photo alert from the discard alert by the alert's tag.
    static constexpr int kRemovePhotoAlertTag = 11;
    static constexpr int kDiscardAlertTag = 12;
    // There are seven day labels, with Monday at index 0 and Sunday at index 6.
    static constexpr const char* kWeekdays[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

    // With the city and, from a search, the word typed (left out when it names a category).
    explicit AddMerchantView(int cityId = -1, std::optional<std::string> merchantName = std::nullopt);
    // The destructor is declared here and defined out of line.
    ~AddMerchantView() override;
    std::string className() const override { return "AddMerchantView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // Choosers and pickers.
    void selectCityWithCityId(int cityId) override;
    // Unlike the overrides around it, filterFinishedWithMainIndex is a plain member, so the
    // category filter calls it by name with its main and sub index.
    void filterFinishedWithMainIndex(int mainIndex, int subIndex);
    void okButtonClickedWithServiceStartTime(const std::string& start, const std::string& end) override;
    void cancelButtonClickedOfServiceTime() override;
    void maskViewHide() override;
    void modalBlackBackGroundViewClosed() override;
    void handleChangeCityEvent() override;

    // The text fields.
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // Opening days.
    void showServiceDateView();
    void serviceDateOkClicked();
    void serviceDateCancelClicked();
    // "工作日", "周末", "每天", the days joined by "、", or empty.
    static std::string serviceDateSummary(const std::vector<std::string>& days);

    // The photo.
    void addMerchantPicture();
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;
    void openImagePickerWithSourceType(int source);
    bool isSupportCamera() const;
    void imagePicked(const std::optional<kit::PickedImage>& picked);
    void removePictureButtonClicked();
    // At most 800 on the longer side.
    static kit::Size scaledPhotoSize(kit::Size size);
    // JPEG at quality 1, once more at 102400 / length when that is longer than 102400 bytes.
    static std::vector<uint8_t> compressedDataWithImage(const kit::Image& image);
    void failedOkButtonClicked();
    void failedCancelButtonClicked();

    // The submission.
    std::string reportString() const;
    bool userInputContent() const;
    void RequestFinished(const std::shared_ptr<FeedbackResult>& result);
    void UploadPhotoRequestFinished(const std::shared_ptr<UploadImageResult>& result);
    void hideKeyBoard();

    // Where each answer of a submission stands.
    enum class Answer { none, pending, accepted, refused, failed };

    // Both city ids start at -1, the same value as the constructor's default cityId.
    int merchantCityId = -1;
    int initCityId = -1;
    // This holds the search word handed to the constructor; it stays empty when the constructor
    // got none.
    std::optional<std::string> merchantName;
    // These are the chosen opening days, the input that serviceDateSummary condenses into one
    // text.
    std::vector<std::string> selectedServiceDateArray;
    bool isEditing = false;
    bool isControllerPushed = false;
    std::string pictureMD5;
    std::optional<std::vector<uint8_t>> leftImageData;

    // These accessors return raw pointers into fields_, which owns the fields. Each one is null
    // until makeField has filled its slot, because a default shared_ptr holds nothing. A pointer
    // stays valid only while this view keeps its array entry.
    TextField_Tip* merchantNameTextField() const { return fields_[kName].get(); }
    TextField_Tip* typeTextField() const { return fields_[kType].get(); }
    TextField_Tip* cityTextField() const { return fields_[kCity].get(); }
    TextField_Tip* addressTextField() const { return fields_[kAddress].get(); }
    TextField_Tip* phoneNumberTextField() const { return fields_[kPhone].get(); }
    TextField_Tip* positionDescriptionTextField() const { return fields_[kPosition].get(); }
    TextField_Tip* serviceDateTextField() const { return fields_[kDays].get(); }
    TextField_Tip* serviceTimeTextField() const { return fields_[kHours].get(); }
    TextField_Tip* yourNumberTextField() const { return fields_[kYourNumber].get(); }
    // The remaining accessors hand out const references to owning shared pointers, so a caller can
    // read or copy them but cannot reseat the members.
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::View>& typeHolder() const { return typeHolder_; }
    const std::shared_ptr<kit::View>& serviceDateView() const { return serviceDateView_; }
    const std::vector<std::shared_ptr<kit::Button>>& checkBoxButtonArray() const { return checkBoxButtonArray_; }
    const std::shared_ptr<MerchantServiceTimeView>& serviceTimeView() const { return serviceTimeView_; }
    const std::shared_ptr<MaskView>& serviceTimeMask() const { return serviceTimeMask_; }
    const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
    const std::shared_ptr<kit::Button>& removePictureButton() const { return removePictureButton_; }
    const std::shared_ptr<kit::Label>& uploadPictureLabel() const { return uploadPictureLabel_; }
    const std::shared_ptr<kit::Label>& uploadTipLabel() const { return uploadTipLabel_; }
    const std::shared_ptr<kit::View>& uploadPictureFailedView() const { return uploadPictureFailedView_; }
    const std::shared_ptr<kit::ActionSheet>& imageActionSheet() const { return imageActionSheet_; }
    // The popover that holds the picker on a tablet; null on a phone.
    const std::shared_ptr<kit::PopoverController>& imagePopoverController() const { return imagePopoverController_; }
    const std::shared_ptr<FeedbackRequest>& addMerchantRequest() const { return addMerchantRequest_; }
    const std::shared_ptr<UploadImageRequest>& uploadMerchantPhotoRequest() const { return uploadMerchantPhotoRequest_; }

    // How far down the lower typed fields lie and where the page then rests (keyboard taken as
    // 255 high): phone, position description, your number.
    struct KeyboardLift {
        float estimate;
        float target;
    };
    std::optional<KeyboardLift> keyboardLiftFor(const kit::TextField& field) const;

private:
    // The enumerators index both fields_ and everHeldText_, and kFieldCount (9 here) sizes both
    // arrays. A new field has to go before kFieldCount so that both arrays grow with it.
    enum Field { kName, kType, kCity, kAddress, kPhone, kPosition, kDays, kHours, kYourNumber, kFieldCount };

    void build();
    void buildPhotoArea(kit::View& area);
    void buildServiceDateView();
    void buildUploadFailedView();
    // makeField builds the field in the slot given by which. The marker and triangle flags are
    // passed per field.
    std::shared_ptr<TextField_Tip> makeField(Field which, const kit::Rect& frame, const std::string& placeholder,
                                             bool marker, bool triangle);
    void layOutCityRow(bool chosen);
    std::string areaCodePrefix(int cityId) const;
    void showCategoryBorder(bool show);
    // wrongFlag is taken by reference so the check can set the caller's flag, such as one of the
    // three flags below, while the bool result reports the check itself.
    bool checkNeedTextField(TextField_Tip& field, bool& wrongFlag, bool category);
    void showPhotoState(bool attached);
    void cancelRequests();
    void showFullScreen(const std::shared_ptr<kit::View>& view);
    void hideFullScreen(const std::shared_ptr<kit::View>& view);
    void finishWithSuccess();
    // fieldOf maps a field that a delegate callback hands back to its slot in Field, so one
    // callback can serve all nine fields.
    Field fieldOf(const kit::TextField& field) const;

    std::shared_ptr<AreaCode> areaCode_;
    std::shared_ptr<FilterDataSource> merchantTypeDataSource_;
    std::shared_ptr<FilterDataSource> serviceTimeFilterDataSource_;
    std::shared_ptr<MerchantServiceTimeView> serviceTimeView_;
    std::shared_ptr<MaskView> serviceTimeMask_;
    std::shared_ptr<FeedbackRequest> addMerchantRequest_;
    std::shared_ptr<UploadImageRequest> uploadMerchantPhotoRequest_;
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegateObject_;
    // This is one owning slot per Field value, indexed by the Field enumerators.
    std::array<std::shared_ptr<TextField_Tip>, kFieldCount> fields_;
    // Whether a field ever held text: one that never did is sent as "null".
    std::array<bool, kFieldCount> everHeldText_{};
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::View> basicBox_, otherBox_, typeHolder_, photoArea_, photoFrame_, yourNumberRow_;
    std::shared_ptr<kit::Label> tipLabel_;
    std::shared_ptr<kit::View> serviceDateView_;
    std::vector<std::shared_ptr<kit::Button>> checkBoxButtonArray_;
    std::shared_ptr<kit::ImageView> leftImageView_;
    std::shared_ptr<kit::Button> removePictureButton_;
    std::shared_ptr<kit::Label> uploadPictureLabel_, uploadTipLabel_;
    std::shared_ptr<kit::ActionSheet> imageActionSheet_;
    std::shared_ptr<kit::PopoverController> imagePopoverController_;
    std::shared_ptr<kit::View> uploadPictureFailedView_;
    // There is one flag for each of the name, category and address fields, presumably the
    // wrongFlag targets of checkNeedTextField.
    bool nameWrong_ = false, typeWrong_ = false, addressWrong_ = false;
    void decideOutcome();
    // The report and the photo upload are two requests that each answer on their own, so each
    // keeps its own Answer. Both start at none before any submission.
    Answer reportAnswer_ = Answer::none;
    Answer photoAnswer_ = Answer::none;
    // The report's failure is told once per submission, not again after a retry of the photo.
    bool reportAnswerShown_ = false;
    bool built_ = false;
};
