// The values behind the credit-card guarantee form: the bank and document lists, what was typed,
// and the amount and cancellation notice of the guarantee.
#pragma once

#include <memory>
#include <optional>
#include <string>


class HotelOrder;
class RadioViewDataSourceImp;

class CreditCardViewDataSourceImp {
public:
    static constexpr const char* kCanNotCancel = "预定后无法取消";

    explicit CreditCardViewDataSourceImp(std::shared_ptr<HotelOrder> order);

    // "%d元" of one room's first night for guarantee type "1", else of the order's total.
    std::string price() const;
    // "预定后无法取消", or the deadline text as the answer gave it.
    std::string cancelDeadLine() const;
    std::string noticeText() const;
    // No deadline, or one already past; a deadline that does not read gives NO.
    bool canNotBeCancel() const;
    std::string typeOfCertification() const;

    const std::shared_ptr<RadioViewDataSourceImp>& bankOfCardRadioViewDataSource() const { return bankList_; }
    const std::shared_ptr<RadioViewDataSourceImp>& typeOfCertificationRadioViewDataSource() const { return typeList_; }

    std::shared_ptr<HotelOrder> hotelOrder;
    std::optional<std::string> cardNumber, verificationNumber, ownerName, numberOfCertification, validYear, validMonth;

private:
    void createBankOfCardRadioViewDataSourceImp();
    void createTypeOfCertificationRadioViewDataSourceImp();

    std::shared_ptr<RadioViewDataSourceImp> bankList_, typeList_;
};
