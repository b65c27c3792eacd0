// The nickname screen: sets or changes the nickname of the logged-in user.
#pragma once

#include <memory>
#include <string>

#include "account/requests/account_manage_request.h"
#include "kit/ui/controls/text_field.h"
#include "ui/base/base_view_controller.h"

class CustomSearchBar;

namespace NickRules {

// Its length in UTF-16 units plus one for each unit in U+4E00..U+9FFF; at most 20.
constexpr size_t kMaxWeight = 20;
size_t weight(const std::string& text);
// Units in U+4E00..U+9FFF.
size_t getChineseNumber(const std::string& text);
// Without Unicode white space at either end.
std::string trimmed(const std::string& text);
// Cut from the end, a whole character at a time, until the weight is at most 20.
std::string limited(const std::string& text);
// Whether the text (trimmed) is no acceptable nickname: under 2 units, or at most 3 units and
// 4 bytes, or the user's current nickname.
bool isInvalid(const std::string& text, const std::optional<std::string>& currentNick);

}  // namespace NickRules

class NiChengView : public BaseViewController, public kit::TextFieldDelegate {
public:
    // The flag (from the login and registration screens, or the user centre) changes nothing.
    static std::shared_ptr<NiChengView> create(bool setFlag);
    ~NiChengView() override;
    std::string className() const override { return "NiChengView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void willPresentAlertView(kit::AlertView& alert) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The input as a search bar: its text changed, editing began, the search key.
    void searchBarTextDidChange();
    void didBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;

    bool nickIsInValidate() const;
    bool shouldShowNickTextFieldWrongState();
    void setSearchBarState();
    void setNormalSearchBarState();
    void hideKeyBoardAndSetSearchBarState();
    void showErrorTip(const std::string& text);
    void changeNiChengRequestFinished(const std::shared_ptr<ModifyNickResult>& result);

    const std::shared_ptr<CustomSearchBar>& nickSearchBar() const { return nickSearchBar_; }
    kit::TextField& input() const;
    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
    bool forceToShowNickTextFieldWrongState = false;

private:
    void build();

    std::shared_ptr<CustomSearchBar> nickSearchBar_;
    std::shared_ptr<kit::Button> hideKeyBoardBtn_;
    std::shared_ptr<kit::Label> tipLabel_;
    kit::Rect tipLabelFrame;
    std::shared_ptr<kit::AlertView> alertView_;
    std::shared_ptr<ModifyNickRequest> modifyNickRequest_;
    // The trimmed nickname sent, stored once the server takes it.
    std::string sentNick_;
    bool focused_ = false;
};
