// The add-merchant form's submission: the required fields, the report in "mi", the photo's
// upload, their answers, and the question before unsent input is thrown away.
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "feedback/screens/add_merchant_view.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

void showBriefly(const char* key) {
    Context& context = Context::current();
    if (context.autoDismissAlert()) context.autoDismissAlert()->showAlertViewWithMsg(context.text(key));
}

}  // namespace

std::string AddMerchantView::reportString() const {
    auto piece = [&](Field which) -> std::string {
        if (!everHeldText_[which] && fields_[which]->text().empty()) return "null";
        return AuxiliaryFunc::encodeURL(fields_[which]->text());
    };
    // The server splits the pieces at "~": each is encoded on its own, then the whole once more.
    const std::string report = "nc=" + piece(kName) + "~" + piece(kType) + "~" + piece(kAddress) + "~" +
                               piece(kPhone) + "~" + piece(kPosition) + "~" + piece(kDays) + "~" + piece(kHours) +
                               "~" + AuxiliaryFunc::encodeURL(pictureMD5) + "~" + piece(kYourNumber);
    return AuxiliaryFunc::encodeURL(report);
}

bool AddMerchantView::checkNeedTextField(TextField_Tip& field, bool& wrongFlag, bool category) {
    if (!field.text().empty()) field.setText(AuxiliaryFunc::strAfterTrim(field.text()));
    const bool passes = !field.text().empty() && field.text() != Context::current().text("needInput");
    if (!passes) {
        wrongFlag = true;
        if (category) showCategoryBorder(true);
    }
    return passes;
}

std::optional<bool> AddMerchantView::textFieldTextIsValidate(kit::TextField& field) {
    // A failed check shows once: the next end of editing finds the field valid again.
    bool* flag = &field == fields_[kName].get() ? &nameWrong_ : &field == fields_[kAddress].get() ? &addressWrong_ : nullptr;
    if (!flag) return std::nullopt;
    const bool wrong = *flag;
    *flag = false;
    return !wrong;
}

void AddMerchantView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("MFG");
    if (fields_[kName]->text().empty() || fields_[kType]->text().empty() || fields_[kAddress]->text().empty())
        scrollView_->setContentOffset({0, 0});
    bool passes = checkNeedTextField(*fields_[kName], nameWrong_, false);
    passes = checkNeedTextField(*fields_[kType], typeWrong_, true) && passes;
    passes = checkNeedTextField(*fields_[kAddress], addressWrong_, false) && passes;
    if (!passes) {
        fields_[kName]->endEditing(true);
        fields_[kAddress]->endEditing(true);
        return;
    }
    reportAnswer_ = Answer::pending;
    photoAnswer_ = leftImageData ? Answer::pending : Answer::none;
    reportAnswerShown_ = false;
    // The merchant's city is the one chosen in the form.
    addMerchantRequest_->setC(merchantCityId);
    addMerchantRequest_->setFe(std::string());
    addMerchantRequest_->setMi(reportString());
    addMerchantRequest_->sendFeedbackRequest();
    if (leftImageData) {
        uploadMerchantPhotoRequest_->setChecksum(pictureMD5);
        uploadMerchantPhotoRequest_->setType(std::string("image"));
        uploadMerchantPhotoRequest_->setRefdty(std::string("1"));
        uploadMerchantPhotoRequest_->setImageData(leftImageData);
        uploadMerchantPhotoRequest_->sendNewRequest();
    }
    hideKeyBoard();
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(
                            std::static_pointer_cast<AddMerchantView>(shared_from_this())),
                        context.text("reportErrorPrompt"));
}

void AddMerchantView::modalBlackBackGroundViewClosed() { cancelRequests(); }

void AddMerchantView::finishWithSuccess() {
    showBriefly("successToSubmitMerchantInfo");
    if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}

namespace {

AddMerchantView::Answer answerOf(bool got, int code) {
    if (!got) return AddMerchantView::Answer::failed;
    return code == 200 ? AddMerchantView::Answer::accepted : AddMerchantView::Answer::refused;
}

}  // namespace

void AddMerchantView::RequestFinished(const std::shared_ptr<FeedbackResult>& result) {
    reportAnswer_ = answerOf(result != nullptr, result ? result->responseCode : 0);
    decideOutcome();
}

void AddMerchantView::UploadPhotoRequestFinished(const std::shared_ptr<UploadImageResult>& result) {
    photoAnswer_ = answerOf(result != nullptr, result ? result->responseCode : 0);
    decideOutcome();
}

// Once both answers are in: the form closes only when the report and its photo (if any) were
// accepted; a refused photo offers to be sent again; a failed report keeps the form.
void AddMerchantView::decideOutcome() {
    if (reportAnswer_ == Answer::pending || photoAnswer_ == Answer::pending) return;
    ReportWaiting::hide();
    const bool photoDone = photoAnswer_ == Answer::none || photoAnswer_ == Answer::accepted;
    if (reportAnswer_ == Answer::accepted && photoDone) {
        finishWithSuccess();
        return;
    }
    // The report's own failure is told once per submission; every failed photo answer, also
    // a retry's, is told.
    const bool reportFailed = reportAnswer_ == Answer::failed && !reportAnswerShown_;
    if (reportAnswer_ == Answer::refused && !reportAnswerShown_) showBriefly("failToSubmitMerchantInfo");
    if (reportFailed || photoAnswer_ == Answer::failed) ReportWaiting::showFailure(false);
    reportAnswerShown_ = true;
    if (photoAnswer_ == Answer::refused) {
        hideKeyBoard();
        showFullScreen(uploadPictureFailedView_);
    }
}

bool AddMerchantView::userInputContent() const {
    for (Field which : {kName, kType, kAddress, kPosition, kDays, kHours})
        if (!fields_[which]->text().empty()) return true;
    if (leftImageData) return true;
    if (!fields_[kYourNumber]->text().empty()) return true;
    const auto& engine = Context::current().mapEngine();
    const std::string firstCity = engine ? engine->getCityNameFromCityId(initCityId).value_or("") : "";
    if (fields_[kCity]->text() != firstCity) return true;
    return fields_[kPhone]->text() != areaCodePrefix(initCityId);
}

void AddMerchantView::leftButtonItemClicked(kit::Control* sender) {
    hideKeyBoard();
    showCategoryBorder(false);
    if (isEditing) return;
    isEditing = true;
    Context& context = Context::current();
    context.addRecord("MFN");
    if (userInputContent()) {
        const std::string cancel = context.text("cancel");
        auto alert = kit::AlertView::create("", "你确定要放弃添加商户？",
                                            std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                            &cancel, {context.text("ok")});
        alert->tag = kDiscardAlertTag;
        showRegisteredAlert(alert);
    } else {
        cancelRequests();
        BaseViewController::leftButtonItemClicked(sender);
    }
    isEditing = false;
}

void AddMerchantView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index != 1) return;
    if (alert.tag == kRemovePhotoAlertTag) {
        leftImageView_->image = Context::current().image("photoIconImage");
        leftImageView_->setNeedsDisplay();
        leftImageData.reset();
        pictureMD5.clear();
        showPhotoState(false);
    } else if (alert.tag == kDiscardAlertTag) {
        cancelRequests();
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
    }
}
