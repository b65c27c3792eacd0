#include "hotel/screens/orders/credit_card_view_data_source.h"

#include <cmath>

#include "hotel/records/hotel_order.h"
#include "hotel/records/room_type_dynamic_info.h"
#include "hotel/screens/orders/radio_view.h"
#include "kit/base/date_format.h"

CreditCardViewDataSourceImp::CreditCardViewDataSourceImp(std::shared_ptr<HotelOrder> order)
    : hotelOrder(std::move(order)) {
    if (hotelOrder) ownerName = hotelOrder->getOrderPersonName();
    createBankOfCardRadioViewDataSourceImp();
    createTypeOfCertificationRadioViewDataSourceImp();
    if (hotelOrder) hotelOrder->canNotBeCancel = canNotBeCancel();
}

void CreditCardViewDataSourceImp::createBankOfCardRadioViewDataSourceImp() {
    if (bankList_) return;
    bankList_ = std::make_shared<RadioViewDataSourceImp>();
    bankList_->setTitle("选择银行");
    bankList_->setCheckedItemIndex(-1);
    if (hotelOrder && hotelOrder->creditCardGuarantee)
        for (const auto& bank : hotelOrder->creditCardGuarantee->bankList) bankList_->addCheckItemText(bank, std::nullopt);
}

void CreditCardViewDataSourceImp::createTypeOfCertificationRadioViewDataSourceImp() {
    if (typeList_) return;
    typeList_ = std::make_shared<RadioViewDataSourceImp>();
    typeList_->setTitle("选择证件类型");
    typeList_->setCheckedItemIndex(0);
    for (const char* type : {"身份证", "护照", "其他"}) typeList_->addCheckItemText(std::string(type), std::nullopt);
}

bool CreditCardViewDataSourceImp::canNotBeCancel() const {
    const auto& guarantee = hotelOrder ? hotelOrder->creditCardGuarantee : nullptr;
    if (!guarantee || !guarantee->cancelDeadLine) return true;
    auto deadline = kit::parseDate(*guarantee->cancelDeadLine, "yyyy年MM月dd日 HH:mm");
    if (!deadline) return false;
    return deadline->seconds < kit::Date::now().seconds;
}

std::string CreditCardViewDataSourceImp::cancelDeadLine() const {
    if (canNotBeCancel()) return kCanNotCancel;
    return hotelOrder->creditCardGuarantee->cancelDeadLine.value_or("");
}

std::string CreditCardViewDataSourceImp::noticeText() const {
    const std::string deadline = cancelDeadLine();
    const std::string tail = ",如果您到时候没有入住,将按照担保金额扣除房费。请在填写担保前慎重考虑您是否可能会修改行程,以免造成不必要的损失。";
    if (canNotBeCancel()) return "本订单您" + deadline + tail;
    return "本订单您可以在" + deadline + "之前取消" + tail;
}

std::string CreditCardViewDataSourceImp::price() const {
    double amount = 0;
    if (hotelOrder) {
        const auto& guarantee = hotelOrder->creditCardGuarantee;
        if (guarantee && guarantee->type == "1" && hotelOrder->roomTypeDynamicInfo)
            amount = hotelOrder->roomTypeDynamicInfo->oneRoomFirstNightPrice;
        else
            amount = hotelOrder->totalPrice();
    }
    return std::to_string(static_cast<long long>(std::trunc(amount))) + "元";
}

std::string CreditCardViewDataSourceImp::typeOfCertification() const { return typeList_->checkedItemText().value_or(""); }
