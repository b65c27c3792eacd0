#include "hotel/screens/hotel_main_view.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/records/hotel_main_view_data.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_list_controller.h"
#include "hotel/screens/hotel_main_cell_view.h"
#include "hotel/screens/hotel_phase_view.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/date_format.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/phone_caller.h"
#include "ui/base/view_helper.h"

namespace {

std::string stayDay(kit::Date date) { return kit::formatDate(date, "yyy-MM-dd"); }

}  // namespace

HotelMainView::HotelMainView(int cityId) : hotelCityId(cityId) {
    getCheckDate();
    ownCheckIn_ = kit::Date::now();
    ownCheckOut_ = ownCheckIn_.addingSeconds(86400);
    setCurrentHotelCityId(cityId);
    defaultFilterOptionValueItemArray();
    noSearchRequest_ = std::make_shared<HotelListRequest>();
}

HotelMainView::~HotelMainView() {
    if (observingLocation_) LocationManager::removeLocationUpdateAndFailObserver(this);
    if (noSearchRequest_) noSearchRequest_->cancelRequest();
    if (hotelListRequest_ && !fromHotelList_) hotelListRequest_->cancelRequest();
}

std::shared_ptr<HotelMainView> HotelMainView::self() {
    return std::static_pointer_cast<HotelMainView>(shared_from_this());
}

void HotelMainView::setRequestParameters() {
    noSearchRequest_->setDelegate(self(), requestAction(self(), &HotelMainView::didFinishedNoSearchRequestAction));
    noSearchRequest_->appendAction = "nosearch";
    noSearchRequest_->setCheckIn(stayDay(checkInDate()));
    noSearchRequest_->setCheckOut(stayDay(checkOutDate()));
    noSearchRequest_->setC(hotelCityId);
    noSearchSuccessed_ = false;
}

void HotelMainView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("酒店预订");
    if (!observingLocation_) {
        LocationManager::addLocationUpdateAndFailObserver(self());
        observingLocation_ = true;
    }
    const float width = context.screenWidth(), height = context.screenHeight();
    bgScrollView_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, width, height - 45));
    bgScrollView_->backgroundColor = kit::Color::clear();
    view()->addSubview(bgScrollView_);

    middleTableView_ = std::make_shared<kit::TableView>(kit::Rect(8, 8, width - 16, 4 * kRowHeight));
    bottomTableView_ = std::make_shared<kit::TableView>(kit::Rect(8, 0, width - 16, kRowHeight));
    for (const auto& table : {middleTableView_, bottomTableView_}) {
        table->dataSource = self();
        table->setDelegate(self());
        table->setScrollEnabled(false);
        table->separatorStyle = kit::TableViewSeparatorStyle::None;
        table->rowHeight = kRowHeight;
    }
    auto border = [&](const std::shared_ptr<kit::TableView>& table) {
        kit::Rect frame = table->frame();
        auto image = std::make_shared<kit::ImageView>(
            kit::Rect(frame.origin.x - 3, frame.origin.y - 3, frame.size.width + 6, frame.size.height + 6));
        if (auto skin = context.image("borderImage")) image->image = skin->stretchable(10, 10);
        bgScrollView_->addSubview(image);
        bgScrollView_->addSubview(table);
    };
    border(middleTableView_);

    const float buttonY = ViewHelper::getBottomY(middleTableView_->frame()) + 3 + 8;
    searchButton_ = kit::Button::create(kit::ButtonType::Custom, kit::Rect(6, buttonY, width - 12, 45));
    searchButton_->setTitle("查找可预订酒店");
    // The skin's button is white: the title takes the booking orange.
    searchButton_->setTitleColor(ViewHelper::getUIColorOfRed(253, 146, 21, 1));
    searchButton_->setTitleFont(kit::Font::boldSystem(18));
    if (auto image = context.image("hotelSearchBgImage")) searchButton_->setBackgroundImage(image->stretchable(5, 5));
    if (searchButton_->titleLabel()) {
        searchButton_->titleLabel()->shadowColor =
            context.skin() ? context.skin()->stringShadowColor() : kit::Color::gray();
        searchButton_->titleLabel()->shadowOffset = {0, -1};
    }
    searchButton_->addTarget(self(), &HotelMainView::searchHotelWithOrder, kit::ControlEventTouchUpInside);
    bgScrollView_->addSubview(searchButton_);

    kit::Rect bottom = bottomTableView_->frame();
    bottom.origin.y = buttonY + 53;
    bottomTableView_->setFrame(bottom);
    border(bottomTableView_);

    auto hint = std::make_shared<kit::Label>();
    hint->setFrame(kit::Rect(8, ViewHelper::getBottomY(bottom) + 8, width - 16, 32));
    hint->numberOfLines = 2;
    hint->font = kit::Font::system(13);
    hint->textColor = context.skin() ? context.skin()->contentFontColor() : kit::Color::gray();
    hint->text = context.text("bookHint");
    bgScrollView_->addSubview(hint);
    bgScrollView_->setContentSize({width, ViewHelper::getBottomY(hint->frame()) + 8});

    view()->addSubview(HotelPhaseView::initWithPhaseIndexBottomY(0, height - 44));

    setRequestParameters();
    noSearchRequest_->sendNewRequest();
    location_ = context.deviceLocation();
    addRightButton();
}

void HotelMainView::addRightButton() {
    // The reservation line of vendor "1999", read once: a vendor list that has not named it
    // yet is asked again and leaves this screen without the button.
    const auto& vendors = Context::current().vendorList();
    vendor = vendors ? vendors->getVendorWithKey(std::string("1999")) : nullptr;
    reservePhoneNum = vendor ? vendor->reservePhoneNum : std::nullopt;
    if (!reservePhoneNum || reservePhoneNum->empty()) return;
    setRightConfirmButtonWithTitle(Context::current().text("phoneBook"));
}

std::pair<std::string, std::vector<std::string>> HotelMainView::splitReservePhone(const std::string& text) {
    const size_t dollar = text.find('$');
    const std::string label = text.substr(0, dollar);
    std::string numbers = dollar == std::string::npos ? text : text.substr(text.rfind('$') + 1);
    for (char& ch : numbers)
        if (ch == '|') ch = '/';
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t slash = numbers.find('/', start);
        pieces.push_back(numbers.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return {label, pieces};
}

void HotelMainView::rightButtonItemClicked(kit::Control*) {
    if (!reservePhoneNum) return;
    auto [label, numbers] = splitReservePhone(*reservePhoneNum);
    Context::current().addRecord("HAL-" + label);
    if (const auto& caller = Context::current().phoneCaller()) caller->showCallerWithPhoneNumbers(numbers, {});
}

void HotelMainView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Context::current().addRecord("HA");
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    if (firstOpenOrfromHotelList_) {
        firstOpenOrfromHotelList_ = false;
        refreshMiddleTable();
    } else if (fromHotelList_) {
        fromHotelList_ = false;
        if (currentScopePickerObject && refreshMyPositionRowAfterList() && middleTableView_) middleTableView_->reloadData();
    }
    if (bottomTableView_) bottomTableView_->reloadData();
}

void HotelMainView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    positionController_.reset();
}

void HotelMainView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    isControllerPushed_ = false;
}

void HotelMainView::leftButtonItemClicked(kit::Control* sender) {
    if (isControllerPushed_) return;
    auto keep = self();
    BaseViewController::leftButtonItemClicked(sender);
    noSearchRequest_->cancelRequest();
    if (hotelListRequest_) hotelListRequest_->cancelRequest();
}

void HotelMainView::refreshMiddleTable() {
    setCurrentPickerObjcetsWithScopePickerObject(nullptr, hotelCityId);
    if (middleTableView_) middleTableView_->reloadData();
}

void HotelMainView::refreshMainView() {
    if (middleTableView_) middleTableView_->reloadData();
    if (positionController_ && currentScopePickerObject) positionController_->reloadWithpickerObject(currentScopePickerObject);
    if (starLevelView_ && currentTypePickerObject)
        starLevelView_->reloadWithDataSource(std::make_shared<SelectStarLevelViewDataSource>(currentTypePickerObject));
}

// ---- rows ----

int HotelMainView::numberOfRows(kit::TableView& table, int) { return &table == middleTableView_.get() ? 4 : 1; }

std::shared_ptr<kit::TableViewCell> HotelMainView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    Context& context = Context::current();
    auto cell = std::make_shared<kit::TableViewCell>();
    const float width = context.screenWidth();
    std::shared_ptr<kit::View> content;
    if (&table == middleTableView_.get()) {
        const kit::Rect frame(0, 0, width - 46, kRowHeight);
        switch (path.row) {
            case 0: {
                std::optional<std::string> name;
                if (context.mapEngine()) name = context.mapEngine()->getCityNameFromCityId(hotelCityId);
                content = HotelMainCellView::initWithFrame(frame, "hotelCityImage", "城市", name.value_or(""));
                break;
            }
            case 1: content = HotelMainCellView::initWithFrame(frame, "hotelPosImage", "位置", positionText()); break;
            case 2: content = CheckDateView::initWithFrame(kit::Rect(0, 0, width - 16, kRowHeight), checkInDate(), checkOutDate()); break;
            default: content = HotelMainCellView::initWithFrame(frame, "hotelStarImage", "星级/品牌/价格", typeText()); break;
        }
        cell->setAccessoryType(kit::TableViewCellAccessory::DisclosureIndicator);
    } else {
        const bool hasOrder = HotelOrderListManager::sharedHotelOrderListManager()->getAllObjectCount() > 0;
        content = HotelMainCellView::initWithFrameTextColor(kit::Rect(0, 0, width - 16, kRowHeight),
                                                            hasOrder ? "hotelWithOrderImage" : "hotelWithoutOrderImage",
                                                            "已订酒店订单", hasOrder ? kit::Color::black() : kit::Color::gray());
    }
    cell->contentView()->addSubview(content);
    ViewHelper::addTopSeparatorLineToView(*cell->contentView(), width - 16);
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void HotelMainView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    if (&table == bottomTableView_.get()) {
        navigateMyHotelOrder();
        return;
    }
    switch (path.row) {
        case 0: switchHotelCity(); break;
        case 1: switchHotelPosition(); break;
        case 2: switchCheckTime(); break;
        default: switchHotelFilter(); break;
    }
}

// ---- choices ----

void HotelMainView::switchHotelCity() {
    if (isControllerPushed_) return;
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (!stack) return;
    isControllerPushed_ = true;
    Context::current().addRecord("HAB");
    stack->pushViewController(SelectCityController::initWithDelegate(self()), true);
}

void HotelMainView::selectCityWithCityId(int cityId) {
    hotelCityId = cityId;
    setCurrentHotelCityId(cityId);
    resetChoicesForNewCity();
    noSearchRequest_->cancelRequest();
    setRequestParameters();
    noSearchRequest_->sendNewRequest();
    if (middleTableView_) middleTableView_->reloadData();
}

void HotelMainView::switchHotelPosition() {
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    Context::current().addRecord("HAC");
    if (!currentScopePickerObject) setCurrentPickerObjcetsWithScopePickerObject(nullptr, hotelCityId);
    positionController_ = std::make_shared<SelectPositionController>(hotelCityId, currentScopePickerObject, self(), 0);
    if (auto* navigation = navigationController()) navigation->pushViewController(positionController_, true);
}

void HotelMainView::showPanel(const std::shared_ptr<kit::View>& panel) {
    maskView_ = MaskView::initWithContentView(panel, 1, 0);
    maskView_->setDelegate(self());
    maskView_->show();
}

void HotelMainView::switchCheckTime() {
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    Context::current().addRecord("HAD");
    auto source = std::make_shared<SelectTimeDataSource>(checkInDate(), checkOutDate());
    showPanel(SelectTimeView::initWithDelegate(self(), source));
}

void HotelMainView::switchHotelFilter() {
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    Context::current().addRecord("HAG");
    if (!currentTypePickerObject) resetCurrentTypePickerObject();
    starLevelView_ = LeftRightPickerView::create<SelectStarLevelView>(
        self(), std::make_shared<SelectStarLevelViewDataSource>(currentTypePickerObject));
    showPanel(starLevelView_);
}

void HotelMainView::navigateMyHotelOrder() {
    if (isControllerPushed_) return;
    Context::current().addRecord("HAJ");
    auto* stack = navigationController();
    if (!stack) return;
    isControllerPushed_ = true;
    stack->pushViewController(HotelOrderListController::create(), true);
}

void HotelMainView::maskViewHide() {
    isControllerPushed_ = false;
    maskView_.reset();
}

// ---- search ----

void HotelMainView::searchHotelWithOrder() {
    if (isControllerPushed_) return;
    isControllerPushed_ = true;
    Context::current().addRecord("HAI");
    if (unsupportCityId_ > 0 && unsupportCityId_ == hotelCityId) {
        const std::string ok = Context::current().text("ok");
        auto alert = kit::AlertView::create("", unsupportMessage_.value_or(""), self(), nullptr, {ok});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        isControllerPushed_ = false;
        return;
    }
    noSearchRequest_->cancelRequest();
    sendHotelListRequest();
}

void HotelMainView::sendHotelListRequest() {
    Context& context = Context::current();
    hotelListRequest_ = std::make_shared<HotelListRequest>(self(), requestAction(self(), &HotelMainView::didFinishedRequestAction));
    hotelListRequest_->setC(hotelCityId);
    char flt[64];
    if (specifyPoi) {
        hotelListRequest_->x = specifyPoi->location.x;
        hotelListRequest_->y = specifyPoi->location.y;
        specifyPlace_ = std::make_shared<PlaceObject>(specifyPoi->name, specifyPoi->location, PlaceObject::kChosenPlace);
        std::snprintf(flt, sizeof flt, "12:%d", hotelFilterIndex);
    } else {
        specifyPlace_.reset();
        std::snprintf(flt, sizeof flt, "11:%d;12:%d", hotelPosIndex, hotelFilterIndex);
    }
    hotelListRequest_->setFlt(std::string(flt));
    const MapPoint here = context.deviceLocation();
    const MapPoint used = Context::isValidPosition(here) ? here : location_;
    hotelListRequest_->setLocation({used.x, used.y});
    hotelListRequest_->setCheckIn(stayDay(checkInDate()));
    hotelListRequest_->setCheckOut(stayDay(checkOutDate()));
    hotelListRequest_->sendNewRequest();
    if (auto waiting = context.loadingAnimationView()) {
        waiting->setDelegate(self());
        waiting->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void HotelMainView::modalBlackBackGroundViewClosed() {
    if (hotelListRequest_) hotelListRequest_->cancelRequest();
    isControllerPushed_ = false;
}

void HotelMainView::markUnsupported(int code, const std::optional<std::string>& message) {
    if (code != 702 && code != 703) return;
    unsupportMessage_ = message;
    unsupportCityId_ = hotelCityId;
}

void HotelMainView::didFinishedNoSearchRequestAction(const std::shared_ptr<RequestResult>& answer) {
    auto result = std::dynamic_pointer_cast<HotelListResult>(answer);
    std::optional<std::string> message;
    int code = 0;
    if (!result) {
        message = Context::current().text("netError");
    } else if (result->responseCode == 200) {
        noSearchSuccessed_ = true;
        setCurrentPickerObjcetsWithScopePickerObject(result->scopePicker, hotelCityId);
        unsupportMessage_.reset();
        unsupportCityId_ = 0;
        refreshMainView();
        return;
    } else {
        code = result->responseCode;
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
        markUnsupported(code, message);
    }
    AuxiliaryFunc::popAlertViewWithResponseCode(code, self(), message, 0);
}

void HotelMainView::showSearchAlert(const std::string& message) {
    auto alert = kit::AlertView::create("", message, self(), nullptr, {"确定"});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
    isControllerPushed_ = false;
}

void HotelMainView::didFinishedRequestAction(const std::shared_ptr<RequestResult>& answer) {
    auto keep = self();
    if (auto waiting = Context::current().loadingAnimationView()) waiting->hideLoadingView();
    auto result = std::dynamic_pointer_cast<HotelListResult>(answer);
    std::string message;
    if (!result) {
        message = Context::current().text("netError");
    } else if (result->responseCode == 200 && !result->dataListArray.empty()) {
        if (!noSearchSuccessed_) {
            noSearchSuccessed_ = true;
            setCurrentPickerObjcetsWithScopePickerObject(result->scopePicker, hotelCityId);
            completeRadiusRows();
        }
        navigateHotelListView();
        return;
    } else if (result->responseCode == 200) {
        message = "找不到你要的结果";
    } else {
        auto text = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
        markUnsupported(result->responseCode, text);
        message = text.value_or("");
    }
    if (!message.empty()) showSearchAlert(message);
    else isControllerPushed_ = false;
}

void HotelMainView::navigateHotelListView() {
    auto list = std::make_shared<HotelListController>(hotelListRequest_, specifyPlace_, checkInDate(), checkOutDate());
    fromHotelList_ = true;
    if (auto* navigation = navigationController()) navigation->pushViewController(list, true);
}

void HotelMainView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    Context& context = Context::current();
    const std::string& message = alert.message();
    if (message == context.text("noDataReceived") || message == context.text("reLogIn") ||
        message == context.text("logInAtTheSameTime"))
        AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, self(), nullptr, nullptr, nullptr);
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void HotelMainView::handleLocationUpdateEvent(MapPoint location) { location_ = location; }

void HotelMainView::handleLocationFailEvent() { location_ = {0, 0}; }
