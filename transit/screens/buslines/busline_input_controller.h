// The bus-line search screen: a line or stop name typed or chosen from the history and
// suggestions, or the lines and stops near the device; the answer opens the result list.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "transit/screens/buslines/busline_input_view.h"
#include "ui/inputs/text_field_input_controller.h"

// Held only through shared_ptr in this header, so declaring the names is enough.
class BusLineRequest;
class RequestResult;

class BuslineInputController : public TextFieldInputController, public BuslineInputViewDelegate {
    // The private tag means only the class's own code can call the public constructor, so
    // instances come from initWithCityId through make_shared.
    struct Token {};

public:
    // kCommonList is the type for which the constructor drops the search type to 0.
    enum ResultListType : unsigned { kCommonList = 0, kBusAlarmList = 1 };

    // The search type is kept only for a result-list type other than 0 (else 0).
    static std::shared_ptr<BuslineInputController> initWithCityId(int cityId, int buslineSearchType,
                                                                  unsigned busLineResultControllertype);
    // Public only so make_shared can reach it; the Token argument keeps outside callers out.
    BuslineInputController(Token, int cityId, int buslineSearchType, unsigned busLineResultControllertype);
    ~BuslineInputController() override;
    std::string className() const override { return "BuslineInputController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    std::optional<std::string> getPlaceholder() override;
    std::string getRightButtonTitle() override;
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;

    void selectBuslineTableIndexPath(kit::IndexPath indexPath, const std::string& text) override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;

    void busLineSearch();
    void localBuslineSearch(int bty);
    void busLineRequestFinish(const std::shared_ptr<RequestResult>& result);
    void fuJinXianLuButtonClicked();
    void fuJinZhanDianButtonClicked();

    int buslineSearchType() const { return buslineSearchType_; }
    unsigned busLineResultControllertype() const { return busLineResultControllertype_; }
    const std::shared_ptr<BusLineRequest>& busLineRequest() const { return busLineRequest_; }
    const std::shared_ptr<BuslineInputView>& buslineInputView() const { return buslineInputView_; }
    const std::shared_ptr<kit::View>& coverView() const { return coverView_; }
    bool hasPushController() const { return hasPushController_; }

private:
    std::shared_ptr<BuslineInputController> self();
    void addBuslineInputView();
    void p_addTextFieldAgain();
    void retargetRequest();
    void showSearching();
    void endEditing();
    void alert(const std::string& message);

    int cityId_ = 0;
    int buslineSearchType_ = 0;
    unsigned busLineResultControllertype_ = 0;
    std::shared_ptr<BuslineInputView> buslineInputView_;
    // Created in the constructor, reused for every search and cancelled in the destructor.
    std::shared_ptr<BusLineRequest> busLineRequest_;
    // A full-screen cover that holds the spinner during a search and is removed when the answer
    // comes.
    std::shared_ptr<kit::View> coverView_;
    // Set by back, and in the code shown it is never cleared.
    bool cancelPushController_ = false;
    // True from a successful answer until the next viewWillAppear; while it is true, back is
    // ignored.
    bool hasPushController_ = false;
    // Makes the keyboard appear only on the first viewDidAppear.
    bool focused_ = false;
};
