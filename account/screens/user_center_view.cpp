/*
 * Builds the user centre screen: a nickname row, a two-row table for the password and phone-number
 * changes, a row for the user's reviews, and a logout button pinned near the bottom. create, or
 * failing that viewDidLoad, runs build, which makes the table, the logout request and the nickname
 * row before any layout happens. A tap on a row or table cell logs a record code and pushes the
 * matching screen. Logout goes from a confirm alert to the request and then its result callback;
 * on success the message is kept in alertMessage and shown by viewDidDisappear after the screen
 * has been popped.
 */
#include "account/screens/user_center_view.h"

#include "account/records/account_session.h"
#include "account/records/user_info.h"
#include "account/screens/change_phone_num_view.h"
#include "account/screens/modify_password_view.h"
#include "account/screens/my_ruza_radu_view.h"
#include "account/screens/ni_cheng_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/view_helper.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/waiting/loading_animation_view.h"

// build needs shared_from_this, so it runs here once the shared_ptr owns the screen rather than in
// a constructor.
std::shared_ptr<UserCenterView> UserCenterView::create() {
    auto screen = std::make_shared<UserCenterView>();
    screen->build();
    return screen;
}

// Reads the current user on each call, so it reflects a nickname changed elsewhere. A user with
// nick "Li" gives "昵称：Li"; no user, no nick or an empty nick all give the registered-user text
// after the prefix.
std::string UserCenterView::nickLine() {
    Context& context = Context::current();
    const auto& user = context.userInfo();
    const std::string nick = user && user->nick ? *user->nick : std::string();
    return "昵称：" + (nick.empty() ? context.text("kovraRegisterUser") : nick);
}

void UserCenterView::build() {
    Context& context = Context::current();
    // Row 0 is the password change and row 1 the phone change; didSelectRow and numberOfRows rely
    // on this order and count. cellForRow also uses these titles as image keys.
    baseTableViewDataSource = {context.text("modifyPasswordTitle"), context.text("changePhoneNum")};
    baseTableView = kit::make<kit::TableView>(kit::Rect{});
    auto self = std::static_pointer_cast<UserCenterView>(shared_from_this());
    // The request reports back through logOutRequestFinishedAction; viewDidLoad treats a null
    // request as a sign that build has not run.
    logOutRequest_ = std::make_shared<LogOutRequest>(self, requestAction(self, &UserCenterView::logOutRequestFinishedAction));
    nickLabelImgView_ = LabelImgView::create(kit::Rect{8, 8, context.screenWidth() - 16, 50},
                                             std::static_pointer_cast<LabelImgViewDelegate>(self), nickLine(), "",
                                             context.image("modifyNickImage"), 0, false, 8);
}

void UserCenterView::viewDidLoad() {
    // A screen made with make_shared directly skips create, so build runs here before anything
    // reads the fields it sets.
    if (!logOutRequest_) build();  // made without create
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    const float width = context.screenWidth();
    setTitle(context.text("userCenterTitle"));
    addBgImageView("findBgImage");
    auto root = view();
    auto self = std::static_pointer_cast<UserCenterView>(shared_from_this());

    nickLabelImgView_->setBgButtonImageName("borderImage", "buttonPressedImage");
    nickLabelImgView_->setContentEdgeInset({0, 14, 0, 2});
    root->addSubview(nickLabelImgView_);

    // With the nickname row at y 8 and height 50 this gives 66, so the bordered box spans 66 to
    // 162.
    const float boxY = nickLabelImgView_->frame().maxY() + 8;
    auto box = kit::make<kit::ImageView>(kit::Rect{8, boxY, width - 16, 96});
    box->image = getStrechableImageWithName("borderImage");
    root->addSubview(box);

    // The table sits 3 points inside the box on each side and 4 below its top, so a screen 320
    // wide gives a table at x 11, y 70, 298 wide.
    baseTableView->setFrame({11, boxY + 4, width - 22, 96});
    baseTableView->backgroundColor = kit::Color::clear();
    // Separators are off because the line image added below draws the one divider.
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    baseTableView->setScrollEnabled(false);
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root->addSubview(baseTableView);

    // Drawn 48 points into the box, halfway down its 96-point height, between the two rows.
    auto line = kit::make<kit::ImageView>(kit::Rect{11, boxY + 48, width - 22, 1});
    line->image = getStrechableImageWithName("lineImage");
    root->addSubview(line);

    // Placed 3 points under the table's bottom, which is y 169 with the numbers above.
    myRuzaRaduLabelImgView_ = LabelImgView::create(
        kit::Rect{8, baseTableView->frame().maxY() + 3, width - 16, 50}, std::static_pointer_cast<LabelImgViewDelegate>(self),
        context.text("myRuzaRadu"), "", context.image("rightChevronImage"), 0, false, 8);
    myRuzaRaduLabelImgView_->setBgButtonImageName("borderImage", "buttonPressedImage");
    myRuzaRaduLabelImgView_->setContentEdgeInset({0, 12, 0, 13});
    root->addSubview(myRuzaRaduLabelImgView_);

    // Pinned 101 points above the screen's bottom, independent of the rows above it.
    logOutButton_ = kit::Button::create(kit::ButtonType::Custom, {8, context.screenHeight() - 101, width - 16, 44});
    logOutButton_->setTitleFont(kit::Font::boldSystem(16));
    logOutButton_->setTitleColor(kit::Color::whiteColor());
    logOutButton_->setTitle(context.text("logOut"));
    if (auto image = context.image("registerBtnImage")) logOutButton_->setBackgroundImage(image->stretchable(9, 9));
    logOutButton_->addTarget(self, &UserCenterView::logOutButtonClicked, kit::ControlEventTouchUpInside);
    root->addSubview(logOutButton_);
}

std::shared_ptr<kit::TableViewCell> UserCenterView::cellForRow(kit::TableView&, kit::IndexPath path) {
    Context& context = Context::current();
    auto cell = kit::TableViewCell::create();
    // at throws for a row past the data source; numberOfRows returns 2, matching its two entries.
    const std::string& title = baseTableViewDataSource.at(static_cast<size_t>(path.row));
    cell->textLabel()->text = title;
    cell->textLabel()->font = kit::Font::system(15);
    auto selected = kit::make<kit::View>(kit::Rect{});
    // Without a skin the selected background view keeps its default colour.
    if (SkinConfigManage* skin = context.skin().get()) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);
    ViewHelper::setAccessoryView(*cell);
    cell->imageView()->image = context.image(title);
    return cell;
}

void UserCenterView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // Deselected at once so the row is not still highlighted when the pushed screen is popped.
    table.deselectRow(path, false);
    if (path.row == 0)
        pushModifyPasswordView();
    else if (path.row == 1)
        pushChangePhoneNumView();
}

void UserCenterView::labelImgViewButtonClicked(kit::Button&, LabelImgView& row) {
    // The two rows share this delegate method, so the sender is told apart by address.
    if (&row == nickLabelImgView_.get())
        pushNiChengView();
    else if (&row == myRuzaRaduLabelImgView_.get())
        pushMyRuzaRaduView();
}

void UserCenterView::pushModifyPasswordView() {
    // The record is added even when there is no navigation controller and nothing is pushed.
    Context::current().addRecord("MNE");
    if (auto* stack = navigationController()) stack->pushViewController(ModifyPasswordView::create(), true);
}

void UserCenterView::pushChangePhoneNumView() {
    Context::current().addRecord("MND");
    if (auto* stack = navigationController()) stack->pushViewController(ChangePhoneNumView::create(), true);
}

void UserCenterView::pushNiChengView() {
    Context::current().addRecord("MNC");
    if (auto* stack = navigationController()) stack->pushViewController(NiChengView::create(false), true);
}

void UserCenterView::pushMyRuzaRaduView() {
    Context::current().addRecord("MNA");
    if (auto* stack = navigationController()) stack->pushViewController(std::make_shared<MyRuzaRaduView>(), true);
}

void UserCenterView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Refreshes the nickname on every appearance, so a name set in the pushed nickname screen
    // shows on return.
    if (nickLabelImgView_) nickLabelImgView_->setTiTleText(nickLine());
}

void UserCenterView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MN");
}

void UserCenterView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context& context = Context::current();
    // Set only by a successful logout; shown after the screen has left the stack, then cleared so
    // it appears once.
    if (alertMessage) {
        if (const auto& alert = context.autoDismissAlert()) alert->showAlertViewWithMsg(*alertMessage);
        alertMessage.reset();
    }
    context.addRecord("MNH");
}

void UserCenterView::logOutButtonClicked() {
    Context& context = Context::current();
    const std::string cancel = context.text("cancel");
    // The cancel button takes index 0 and the OK button index 1, which alertViewDidDismiss checks.
    auto alert = kit::AlertView::create("", context.text("logOutQuery"),
                                        std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()), &cancel,
                                        {context.text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void UserCenterView::alertViewDidDismiss(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    // The message text tells the logout query apart from any other alert this screen is delegate
    // for; only OK on it starts logout.
    if (alert.message() == Context::current().text("logOutQuery") && index == 1) logOut();
}

void UserCenterView::logOut() {
    Context& context = Context::current();
    context.addRecord("MNF");
    // The spinner is hidden again in logOutRequestFinishedAction, whatever the result.
    if (auto loading = context.loadingAnimationView())
        loading->showModalBlackBgLoadingViewWithText(context.text("requestingPleaseWait"));
    logOutRequest_->sendRequest();
}

void UserCenterView::logOutRequestFinishedAction(const std::shared_ptr<LogOutResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    const auto& dismissing = context.autoDismissAlert();
    // A null result is treated as a network failure.
    if (!result) {
        if (dismissing) dismissing->showAlertViewWithMsg(context.text("netError"));
        return;
    }
    const int code = result->responseCode();
    // 200, 300 and 301 all count as a completed logout; any other code leaves the session as it is
    // and shows the failure text.
    if (code != 200 && code != 300 && code != 301) {
        if (dismissing) dismissing->showAlertViewWithMsg(context.text("logOutFail"));
        return;
    }
    AccountSession::logOut(result.get());
    // Kept for viewDidDisappear rather than shown now, since the screen is about to be popped.
    alertMessage = context.text("logOutSuccess");
    shouldShowAlertAndPopController();
}

void UserCenterView::shouldShowAlertAndPopController() {
    // Holds a reference so the screen outlives the pop, which may drop the stack's own reference
    // while this method still runs.
    auto keep = shared_from_this();
    if (auto* stack = navigationController()) stack->popViewController(true);
}

void UserCenterView::leftButtonItemClicked(kit::Control* sender) {
    // Stops a logout still in flight before the base class handles going back.
    if (logOutRequest_) logOutRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}
