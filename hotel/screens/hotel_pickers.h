// The panels of the hotel home screen: the stay (check-in day and nights) and the
// star/brand/price choice, each a two-level picker shown in a mask.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/screens/default_picker_data_source.h"
#include "kit/base/date.h"
#include "ui/pickers/left_right_picker_view.h"

// 30 check-in days from today (from yesterday before 05:00), each with stays of 1 to 10 nights.
class SelectTimeDataSource : public FilterDataSource, public LeftRightPickerViewDataSource {
public:
    static constexpr int kDays = 30, kMaxNights = 10;

    // The given stay preselects its rows when it is among them.
    SelectTimeDataSource(kit::Date checkInDate, kit::Date checkOutDate);

    // "%d月%d日入住 %d晚" of the preselected stay.
    std::string getTitleLabelText() override;
    kit::Date checkInDateAt(int mainRow) const;
    kit::Date checkOutDateAt(int mainRow, int subRow) const;

    kit::Date firstDay;
    kit::Date checkInDate, checkOutDate;
};

class SelectTimeViewDelegate {
public:
    virtual ~SelectTimeViewDelegate() = default;
    virtual void okButtonClickedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) = 0;
};

// The stay panel (SelectStarLevelView, the star/brand/price one, is a plain panel of ui/):
// choosing the nights confirms ("HAE"); cancel closes ("HAF").
class SelectTimeView : public LeftRightPickerView, public LeftRightPickerViewDelegate {
public:
    static std::shared_ptr<SelectTimeView> initWithDelegate(std::weak_ptr<SelectTimeViewDelegate> delegate,
                                                            std::shared_ptr<SelectTimeDataSource> dataSource);
    std::string className() const override { return "SelectTimeView"; }

    void selectMainIndexSubIndex(int mainIndex, int subIndex) override;
    void OkCancelViewCancelButtonClicked(kit::Button& sender) override;
    void setCloseListener(std::weak_ptr<CloseListener> listener) override;

private:
    std::weak_ptr<CloseListener> maskListener_;
    std::weak_ptr<SelectTimeViewDelegate> timeDelegate_;
    std::shared_ptr<SelectTimeDataSource> timeDataSource_;
};

// The star/brand/price rows over the type picker.
class SelectStarLevelViewDataSource : public DefaultPickerDataSource, public LeftRightPickerViewDataSource {
public:
    explicit SelectStarLevelViewDataSource(const std::shared_ptr<PickerObject>& picker)
        : DefaultPickerDataSource(picker) {}
    std::string getTitleLabelText() override { return "星级/品牌/价格"; }
};
