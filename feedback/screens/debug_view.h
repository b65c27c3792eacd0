// The error report on a bus route plan: stops at the wrong place and lines that do not serve a
// stop as check boxes, a free text and a phone, sent as one report text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_view.h"
#include "protocol/feedback_request.h"
#include "transit/records/traffic_plan.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/waiting/loading_animation_view.h"

class TextField_Tip;

namespace kit {
class Button;
}

class DebugView : public BaseViewController,
                  public TextFieldTipDelegateProtocol,
                  public kit::TextViewDelegate,
                  public LoadingAnimationViewDelegate {
public:
    // Type 1: a route plan.
    static std::shared_ptr<DebugView> initWithType(int type);
    std::string className() const override { return "DebugView"; }

    void setTrafficPlan(std::shared_ptr<TrafficPlan> plan) { trafficPlan = std::move(plan); }
    void setAlertMessage(std::optional<std::string> message) { alertMessage = std::move(message); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void modalBlackBackGroundViewClosed() override;
    void debugRequestFinished(const std::shared_ptr<FeedbackResult>& result);

    // "T_S<stops>_L<lines>_D<text>_P<phone>", the boxes in the order they were ticked.
    std::string getDebugContent() const;
    bool isValidContent() const;
    // The line names of a step: split at the language's "or" and at ",".
    static std::vector<std::string> getBuslineArrayFromBuslineName(const std::optional<std::string>& buslineName);

    // The phone field and the text view.
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    using kit::TextViewDelegate::didBeginEditing;  // both delegates name it
    void didBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldBeginEditing(kit::TextView& textView) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    void stopCheckBoxClicked(kit::Control& box);
    void lineCheckBoxClicked(kit::Control& box);

    int debugType = 0;
    std::shared_ptr<TrafficPlan> trafficPlan;
    std::optional<std::string> alertMessage;

    const std::vector<std::shared_ptr<kit::Button>>& stopCheckBoxArray() const { return stopCheckBoxArray_; }
    const std::vector<std::shared_ptr<kit::Button>>& lineCheckBoxArray() const { return lineCheckBoxArray_; }
    // Every box, in the order of the page.
    const std::vector<std::shared_ptr<kit::Button>>& allCheckBoxes() const { return allCheckBoxes_; }
    const std::shared_ptr<kit::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<TextField_Tip>& phoneNumberTextField() const { return phoneNumberTextField_; }
    const std::shared_ptr<kit::ScrollView>& scrollBgView() const { return scrollBgView_; }
    const std::shared_ptr<FeedbackRequest>& debugRequest() const { return debugRequest_; }

private:
    void setUp();
    float addTrafficPlanDebugView();
    void addCheckBoxRow(float y, const std::string& value, const std::string& text, bool stop);
    void checkBoxClicked(kit::Button& box, std::vector<std::shared_ptr<kit::Button>>& list);
    void moveForKeyboard();
    void endEditing();

    std::vector<std::shared_ptr<kit::Button>> stopCheckBoxArray_;
    std::vector<std::shared_ptr<kit::Button>> lineCheckBoxArray_;
    std::vector<std::shared_ptr<kit::Button>> allCheckBoxes_;
    std::shared_ptr<kit::TextView> contentTextView_;
    std::shared_ptr<TextField_Tip> phoneNumberTextField_;
    std::shared_ptr<kit::ScrollView> scrollBgView_;
    std::shared_ptr<FeedbackRequest> debugRequest_;
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegateObject_;
    kit::Size contentSizeHideKeyBoard_;
};
