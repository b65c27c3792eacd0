// The frame of the field and reason error forms on a place: a content view, the submit button,
// the give-up question, the report text and its sending.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/requests/report_error_request.h"
#include "feedback/screens/errors/debug_item_base_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class FeedbackResult;

// A form is made in two steps (construction, then setUp…), so that the set-up reaches the
// form's own data source and content view.
class DebugItemBaseController : public BaseViewController,
                                public SetSubmitButtonStateProtocol,
                                public LoadingAnimationViewDelegate {
public:
    static constexpr int giveUpAlertTag = 1;

    std::string className() const override { return "DebugItemBaseController"; }

    // Field forms: the title field shows the default text.
    void setUpWithDefaultText(const std::string& defaultText, const std::string& poiUid);
    // Reason forms: the content view lists the form's reasons.
    void setUpWithPoiUid(const std::string& poiUid);

    // What a form overrides.
    virtual int getDebugErrorCode() const { return ReportErrorRequest::kOtherError; }
    virtual std::string getTitleTextFieldViewPrefixText() const { return {}; }
    virtual std::shared_ptr<BorderTextFieldDataSourceImp> getTitleTextFieldDataSourceWithDefaultText(
        const std::string&) {
        return nullptr;
    }
    virtual std::shared_ptr<DebugItemContentView> getDebugContentViewWithDataSource(
        const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource);
    virtual std::vector<std::string> getRadioTitleArrayDataSource() { return {}; }
    virtual std::shared_ptr<DebugItemContentView> getRadioTitleViewWithDataSource(const std::vector<std::string>&);
    virtual void appendOtherDetailStrToStr(std::string&) {}
    // The screen's title and its appear / disappear codes.
    virtual std::string formTitle() const { return {}; }
    virtual std::string appearCode() const { return {}; }
    virtual std::string disappearCode() const { return {}; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    void setSubmitButtonEnable(bool enable) override;
    void modalBlackBackGroundViewClosed() override;
    void debugRequestFinished(const std::shared_ptr<FeedbackResult>& result);

    // The text after the uid: "_code", the pieces, then the form's own piece.
    std::string assembleReportText();

    const std::string& poiUid() const { return poiUid_; }
    const std::shared_ptr<DebugItemContentView>& debugItemView() const { return debugItemView_; }
    const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ReportErrorRequest>& reportErrorRequest() const { return reportErrorRequest_; }

protected:
    std::shared_ptr<BorderTextFieldDataSourceImp> makeDataSource(const std::string& defaultText,
                                                                 const std::string& placeHolder,
                                                                 kit::KeyboardType keyboard,
                                                                 kit::ReturnKeyType returnKey) const;

private:
    std::string poiUid_;
    std::shared_ptr<BorderTextFieldDataSourceImp> dataSource_;
    std::vector<std::string> reasons_;
    std::shared_ptr<DebugItemContentView> debugItemView_;
    std::shared_ptr<ReportErrorRequest> reportErrorRequest_;
};

// The new address of a place (code 520).
class AddrErrorController : public DebugItemBaseController {
public:
    static std::shared_ptr<AddrErrorController> initWithDefaultAddr(const std::string& addr, const std::string& poiUid);
    std::string className() const override { return "AddrErrorController"; }
    int getDebugErrorCode() const override { return ReportErrorRequest::kAddressError; }
    std::string getTitleTextFieldViewPrefixText() const override { return ReportErrorRequest::kMerchantAddress; }
    std::shared_ptr<BorderTextFieldDataSourceImp> getTitleTextFieldDataSourceWithDefaultText(
        const std::string& text) override;
    std::string formTitle() const override { return "地址错误"; }
    std::string appearCode() const override { return "SN"; }
    std::string disappearCode() const override { return "SND"; }
};

// A phone number for a place without one (code 560); the number starts with the city's area code.
class AddPhoneController : public DebugItemBaseController {
public:
    static constexpr size_t kMaxPhoneLength = 15;

    static std::shared_ptr<AddPhoneController> initWithAreaCode(const std::string& areaCode, const std::string& poiUid);
    std::string className() const override { return "AddPhoneController"; }
    int getDebugErrorCode() const override { return ReportErrorRequest::kAddPhone; }
    std::string getTitleTextFieldViewPrefixText() const override { return ReportErrorRequest::kMerchantPhone; }
    std::shared_ptr<BorderTextFieldDataSourceImp> getTitleTextFieldDataSourceWithDefaultText(
        const std::string& text) override;
    std::shared_ptr<DebugItemContentView> getDebugContentViewWithDataSource(
        const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource) override;
    std::string formTitle() const override { return "添加电话"; }
    std::string appearCode() const override { return "SO"; }
    std::string disappearCode() const override { return "SOA"; }
};
