// The two-level choice panels of the hotel screens: the stay (check-in day and nights), the
// credit-card expiry of a guarantee, and the title of the star/brand/price choice.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/screens/default_picker_data_source.h"
#include "kit/base/date.h"
#include "ui/masks/mask_view.h"
#include "ui/masks/ok_cancel_view.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/pickers/filter_data_source.h"
#include "ui/pickers/left_right_picker_view.h"

class RTLabel;

// 30 check-in days from today (from yesterday in the small hours, 0 to 4 o'clock), each with
// stays of 1 to 10 nights. Every date keeps the time of day of the moment it was built.
class SelectTimeDataSource : public FilterDataSource {
public:
    static constexpr int kDays = 30, kMaxNights = 10;
    static constexpr double kDaySeconds = 86400;

    // Without a check-in date nothing is built and the picker is empty. The given stay selects
    // its rows by month and day; rows 0 where it is not among them.
    SelectTimeDataSource(std::optional<kit::Date> checkInDate, std::optional<kit::Date> checkOutDate);

    // Nothing outside the rows.
    std::optional<kit::Date> getMainCheckInDateWithIndex(int mainIndex) const;
    std::optional<kit::Date> getSubCheckOutDateWithSubIndex(int subIndex, int mainIndex) const;

    std::vector<kit::Date> checkInDateArray;
    std::vector<std::vector<kit::Date>> checkOutDateArray;
};

class SelectTimeViewDelegate {
public:
    virtual ~SelectTimeViewDelegate() = default;
    virtual void okButtonClickedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) = 0;
};

// The stay panel: a header bar with cancel ("HAF") and OK ("HAE") over the two lists; a tap
// chooses a row and retitles the panel, OK hands the stay on.
class SelectTimeView : public kit::View,
                       public CustomPickerViewDelegate,
                       public OkCancelViewDelegate,
                       public CloseSender {
public:
    static constexpr float kHeaderHeight = 45, kPickerHeight = 225;

    static std::shared_ptr<SelectTimeView> initWithDelegate(std::weak_ptr<SelectTimeViewDelegate> delegate,
                                                            std::shared_ptr<SelectTimeDataSource> dataSource);
    std::string className() const override { return "SelectTimeView"; }

    void setCloseListener(std::weak_ptr<CloseListener> listener) override { closeListener_ = std::move(listener); }
    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;
    void okCancelViewOkButtonClicked(kit::Button& sender) override;
    void OkCancelViewCancelButtonClicked(kit::Button& sender) override;

    // "%d月%d日入住 %d晚" of the selected rows; empty without rows.
    std::string titleText() const;
    int selectedMainRow() const { return selectedMainRow_; }
    int selectedSubRow() const { return selectedSubRow_; }
    const std::shared_ptr<CustomPickerView>& customPickerView() const { return picker_; }
    const std::shared_ptr<OkCancelView>& okCancelView() const { return okCancelView_; }
    const std::shared_ptr<RTLabel>& titleLabel() const { return titleLabel_; }

private:
    void build();
    void refreshTitle();

    std::weak_ptr<SelectTimeViewDelegate> delegate_;
    std::shared_ptr<SelectTimeDataSource> dataSource_;
    std::weak_ptr<CloseListener> closeListener_;
    std::shared_ptr<OkCancelView> okCancelView_;
    std::shared_ptr<RTLabel> titleLabel_;
    std::shared_ptr<CustomPickerView> picker_;
    int selectedMainRow_ = 0, selectedSubRow_ = 0;
};

// Ten years from the current one; the current year offers the months from the current one.
class CreditCardPeriodOfValidityDataSource : public FilterDataSource, public LeftRightPickerViewDataSource {
public:
    // The current year and month.
    CreditCardPeriodOfValidityDataSource();
    CreditCardPeriodOfValidityDataSource(int year, int month);

    int getyearByIndex(int mainIndex) const { return year + mainIndex; }
    int getMonthByMainIndex(int mainIndex, int subIndex) const {
        return mainIndex == 0 ? month + subIndex : subIndex + 1;
    }
    std::string getTitleLabelText() override { return "选择信用卡有效期"; }

    int year = 0;
    int month = 0;
};

// The star/brand/price rows over the type picker.
class SelectStarLevelViewDataSource : public DefaultPickerDataSource, public LeftRightPickerViewDataSource {
public:
    explicit SelectStarLevelViewDataSource(const std::shared_ptr<PickerObject>& picker)
        : DefaultPickerDataSource(picker) {}
    std::string getTitleLabelText() override { return "星级/品牌/价格"; }
};
