// The values behind the credit-card guarantee form: the bank and document lists, what was typed,
// the expiry picker's rows, and the amount and cancellation notice of the guarantee.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/base/date.h"
#include "ui/pickers/left_right_picker_view.h"

class HotelOrder;
class RadioViewDataSourceImp;

// Ten years from the current one; the current year offers the months from the current month.
class CreditCardPeriodOfValidityDataSource : public LeftRightPickerViewDataSource {
public:
    static constexpr int kYears = 10;

    // The current year and month (local time) start the lists and are the default rows.
    CreditCardPeriodOfValidityDataSource();
    CreditCardPeriodOfValidityDataSource(int year, int month);

    std::string getTitleLabelText() override { return "选择信用卡有效期"; }
    int numberOfComponentsInPickerView(CustomPickerView&) override { return 2; }
    int getNumberOfRowsMainComponent() override { return kYears; }
    std::optional<std::string> getMainTitleForRow(int row, int component) override;
    int getDefaultSelectedForComponent(int component) override;
    bool shouldShowAccessoryDisclosureIndicatorForRow(int) override { return false; }
    std::optional<std::string> getSubTitleWithMainIndex(int mainIndex, int subIndex) override;
    int getNumberOfRowsSubComponentWithMainIndex(int mainIndex) override;
    std::vector<std::string> getSubArrayWithMainIndex(int mainIndex) override;

    int getyearByIndex(int row) const { return firstYear + row; }
    int getMonthByMainIndex(int mainIndex, int subIndex) const;
    // The chosen rows become the defaults, so the picker opens on the last choice.
    void setWithSubRow(int subRow, int mainRow);

    int firstYear = 0;
    int firstMonth = 1;
    int defaultMainRow = 0;
    int defaultSubRow = 0;
};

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
