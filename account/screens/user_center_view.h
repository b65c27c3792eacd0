// The user centre: the nickname, password and number changes, the user's reviews and logout.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/requests/account_manage_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/labels/label_img_view.h"

// Acts as its own data source and delegate for the two-row table, and as the delegate of both
// label rows and of the logout alert.
class UserCenterView : public BaseViewController, public LabelImgViewDelegate {
public:
    static std::shared_ptr<UserCenterView> create();
    std::string className() const override { return "UserCenterView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    int numberOfSections(kit::TableView&) override { return 1; }
    // Fixed at two, matching the two titles build stores.
    int numberOfRows(kit::TableView&, int) override { return 2; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;

    // Called in this order for a logout: the button asks, the alert's OK calls logOut, and the
    // request's callback finishes it.
    void logOutButtonClicked();
    void logOut();
    void logOutRequestFinishedAction(const std::shared_ptr<LogOutResult>& result);
    void alertViewDidDismiss(kit::AlertView& alert, int index) override;
    void shouldShowAlertAndPopController();

    void pushModifyPasswordView();
    void pushChangePhoneNumView();
    void pushMyRuzaRaduView();
    void pushNiChengView();

    // "昵称：" and the nickname, or the registered-user text without one.
    static std::string nickLine();

    // Read-only access to the parts made by build and viewDidLoad; each is null until its maker
    // has run.
    const std::shared_ptr<LabelImgView>& nickLabelImgView() const { return nickLabelImgView_; }
    const std::shared_ptr<LabelImgView>& myRuzaRaduLabelImgView() const { return myRuzaRaduLabelImgView_; }
    const std::shared_ptr<kit::Button>& logOutButton() const { return logOutButton_; }
    const std::shared_ptr<LogOutRequest>& logOutRequest() const { return logOutRequest_; }

private:
    void build();

    // Also marks whether build has run, which viewDidLoad checks.
    std::shared_ptr<LogOutRequest> logOutRequest_;
    // The text to show once the screen has disappeared; empty at all other times.
    std::optional<std::string> alertMessage;
    std::shared_ptr<LabelImgView> nickLabelImgView_, myRuzaRaduLabelImgView_;
    std::shared_ptr<kit::Button> logOutButton_;
};
