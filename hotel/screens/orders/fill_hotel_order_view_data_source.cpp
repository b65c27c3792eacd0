#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/records/room_type_dynamic_info.h"
#include "hotel/screens/orders/radio_view.h"
#include "kit/base/date_format.h"
#include "search/records/fang_xing_tao_can.h"
#include "search/records/hotel_poi.h"

namespace {

std::string noNull(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

FillHotelOrderViewDataSourceImp::FillHotelOrderViewDataSourceImp(std::shared_ptr<HotelOrder> order)
    : hotelOrder(std::move(order)) {}

std::shared_ptr<FangXingTaoCan> FillHotelOrderViewDataSourceImp::getCurrFangXingTaoCan() const {
    return hotelOrder ? hotelOrder->getSelectedFangXingTaoCan() : nullptr;
}

std::string FillHotelOrderViewDataSourceImp::hotelName() {
    return hotelOrder && hotelOrder->hotelPoi ? noNull(hotelOrder->hotelPoi->name) : "";
}

#define PACKAGE_TEXT(method, field)                                  \
    std::string FillHotelOrderViewDataSourceImp::method() {          \
        auto package = getCurrFangXingTaoCan();                      \
        return package ? noNull(package->field) : std::string();     \
    }
PACKAGE_TEXT(roomType, mingCheng)
PACKAGE_TEXT(vendorName, vendorName)
PACKAGE_TEXT(bedType, chuangXing)
PACKAGE_TEXT(includedBreakfast, zaoCan)
PACKAGE_TEXT(broadbandWifi, daiKuan)
PACKAGE_TEXT(floorText, louCeng)
PACKAGE_TEXT(roomArea, mianJi)
#undef PACKAGE_TEXT

std::string FillHotelOrderViewDataSourceImp::topViewThrdLineText() {
    std::string line;
    for (const std::string& part : {bedType(), includedBreakfast(), broadbandWifi(), floorText(), roomArea()})
        if (!part.empty()) line += part + "  ";
    return line;
}

std::string FillHotelOrderViewDataSourceImp::checkInDateText() {
    if (!hotelOrder || !hotelOrder->checkInDate) return "";
    return kit::formatDate(*hotelOrder->checkInDate, "入住: MM月dd日");
}

std::string FillHotelOrderViewDataSourceImp::checkOutDateText() {
    if (!hotelOrder || !hotelOrder->checkOutDate) return "";
    return kit::formatDate(*hotelOrder->checkOutDate, "离店: MM月dd日");
}

std::string FillHotelOrderViewDataSourceImp::stayDays() {
    int nights = 0;
    if (hotelOrder && hotelOrder->checkInDate && hotelOrder->checkOutDate)
        nights = AuxiliaryFunc::dayIntervalOfDate1(*hotelOrder->checkInDate, *hotelOrder->checkOutDate);
    return "共" + std::to_string(nights) + "晚";
}

int FillHotelOrderViewDataSourceImp::firstRoomCount() const {
    const auto& info = hotelOrder ? hotelOrder->roomTypeDynamicInfo : nullptr;
    // A least count of 0 (the answer gave none) still books at least one room.
    return info && info->numOfLeastOrder > 1 ? info->numOfLeastOrder : 1;
}

void FillHotelOrderViewDataSourceImp::createSelectRoomDataSourceIfNecessary() {
    if (selectRoom_) return;
    selectRoom_ = std::make_shared<RadioViewDataSourceImp>();
    selectRoom_->setTitle("选择房间数");
    selectRoom_->setCheckedItemIndex(0);
    const auto& info = hotelOrder ? hotelOrder->roomTypeDynamicInfo : nullptr;
    if (!info) return;
    for (int count = firstRoomCount(); count <= info->numOfCanBeOrder; ++count) {
        char text[64];
        std::snprintf(text, sizeof text, "%d间/%0.2f", count, count * info->unitPrice);
        std::string choice = text;
        // A whole amount drops its cents and reads in yuan.
        if (choice.find(".00") != std::string::npos) choice = choice.substr(0, choice.size() - 3) + "元";
        selectRoom_->addCheckItemText(choice, std::nullopt);
    }
}

std::shared_ptr<RadioViewDataSource> FillHotelOrderViewDataSourceImp::selectRoomNumberRadioViewDataSource() {
    createSelectRoomDataSourceIfNecessary();
    return selectRoom_;
}

std::string FillHotelOrderViewDataSourceImp::orderRoomCountAndPriceText() {
    createSelectRoomDataSourceIfNecessary();
    return noNull(selectRoom_->checkedItemText());
}

int FillHotelOrderViewDataSourceImp::orderRoomCount() {
    createSelectRoomDataSourceIfNecessary();
    // The count the checked choice names, so the text, the guest rows and the order agree
    // whatever the least orderable count is.
    const int checked = selectRoom_->checkedItemIndex();
    return firstRoomCount() + (checked > 0 ? checked : 0);
}

const std::vector<std::shared_ptr<ReservationTimeOption>>* FillHotelOrderViewDataSourceImp::currentOptions() {
    const auto& info = hotelOrder ? hotelOrder->roomTypeDynamicInfo : nullptr;
    if (!info || !info->guaranteeRule) return nullptr;
    const auto& options =
        info->guaranteeRule->getReservationTimeOptionsByOrderRoomNumber(static_cast<uint32_t>(orderRoomCount()));
    return options.empty() ? nullptr : &options;
}

void FillHotelOrderViewDataSourceImp::createReservationTimeRadioViewDataSourceIfNecessary() {
    if (reservationTime_) return;
    reservationTime_ = std::make_shared<RadioViewDataSourceImp>();
    reservationTime_->setTitle("房间保留到");
    refreshReservationTimeRadioViewDataSource();
}

void FillHotelOrderViewDataSourceImp::refreshReservationTimeRadioViewDataSource() {
    if (!reservationTime_) {
        createReservationTimeRadioViewDataSourceIfNecessary();
        return;
    }
    reservationTime_->clearAllItem();
    if (const auto* options = currentOptions()) {
        for (const auto& option : *options) {
            if (!option) continue;
            reservationTime_->addCheckItemText(noNull(option->timeText),
                                               option->needGuaranteeFlag ? std::optional<std::string>(kGuaranteeNote)
                                                                         : std::nullopt);
        }
    } else {
        reservationTime_->addCheckItemText("24:00之前", std::nullopt);
    }
    reservationTime_->setCheckedItemIndex(0);
}

std::shared_ptr<RadioViewDataSource> FillHotelOrderViewDataSourceImp::reservationTimeRadioViewDataSource() {
    createReservationTimeRadioViewDataSourceIfNecessary();
    return reservationTime_;
}

bool FillHotelOrderViewDataSourceImp::currentReservationTimeNeedGuarantee() {
    createReservationTimeRadioViewDataSourceIfNecessary();
    const auto* options = currentOptions();
    const int checked = reservationTime_->checkedItemIndex();
    if (!options || checked < 0 || static_cast<size_t>(checked) >= options->size()) return false;
    const auto& option = (*options)[static_cast<size_t>(checked)];
    return option && option->needGuaranteeFlag;
}

std::string FillHotelOrderViewDataSourceImp::reservationTime() {
    createReservationTimeRadioViewDataSourceIfNecessary();
    std::string text = noNull(reservationTime_->checkedItemText());
    return currentReservationTimeNeedGuarantee() ? text + "(需担保)" : text;
}

bool FillHotelOrderViewDataSourceImp::reservationCellCanBeClicked() { return currentOptions() != nullptr; }

std::vector<std::string>& FillHotelOrderViewDataSourceImp::guestNames() {
    if (!guestNames_) guestNames_ = std::vector<std::string>{HotelOrder::getCachedUserName().value_or("")};
    return *guestNames_;
}

std::optional<std::string> FillHotelOrderViewDataSourceImp::firstGuestName() {
    auto& names = guestNames();
    if (names.empty()) return std::nullopt;
    return names.front();
}

void FillHotelOrderViewDataSourceImp::refreshGuestNames() {
    auto& names = guestNames();
    names.resize(static_cast<size_t>(std::max(orderRoomCount(), 0)));
}

const std::string& FillHotelOrderViewDataSourceImp::phoneNumber() {
    if (!phoneNumber_) {
        auto cached = HotelOrder::getCachedPhoneNumber();
        Context& context = Context::current();
        if (!cached && context.userSessionId()) cached = context.setting("phoneNumber");
        if (cached) phoneNumber_ = *cached;
    }
    static const std::string empty;
    return phoneNumber_ ? *phoneNumber_ : empty;
}
