// The opening-hours picker of the add-merchant form: a start and an end time, each an hour and a
// ten-minute step, under a bar with cancel and OK; it remembers the last confirmed choice.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"
#include "ui/masks/mask_view.h"
#include "ui/masks/ok_cancel_view.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/pickers/filter_data_source.h"

class MerchantServiceTimeViewDelegate {
public:
    virtual ~MerchantServiceTimeViewDelegate() = default;
    // "HH:MM" each.
    virtual void okButtonClickedWithServiceStartTime(const std::string& start, const std::string& end) = 0;
    virtual void cancelButtonClickedOfServiceTime() = 0;
};

class MerchantServiceTimeView : public kit::View,
                                public CloseSender,
                                public CustomPickerViewDelegate,
                                public OkCancelViewDelegate {
public:
    static constexpr float kHeight = 315;
    static constexpr float kBarHeight = 48;
    static constexpr float kRowHeight = 48;

    // The hours source: 24 hours "00" to "23", under each the minutes "00" to "50" in tens.
    static std::shared_ptr<FilterDataSource> makeHoursDataSource();

    static std::shared_ptr<MerchantServiceTimeView> initWithDelegate(
        std::weak_ptr<MerchantServiceTimeViewDelegate> delegate, std::shared_ptr<FilterDataSource> dataSource);
    MerchantServiceTimeView();
    std::string className() const override { return "MerchantServiceTimeView"; }

    void setCloseListener(std::weak_ptr<CloseListener> listener) override { closeListener_ = std::move(listener); }

    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;
    std::optional<float> customPickerViewRowHeightForComponent(CustomPickerView&, int) override { return kRowHeight; }
    bool textShouldAlignmentCenter() override { return true; }
    void okCancelViewOkButtonClicked(kit::Button&) override;
    void OkCancelViewCancelButtonClicked(kit::Button&) override;

    // The last confirmed rows become the current ones, in the pickers too.
    void recoverLastTimeSelected();
    void reloadAllCustomPickerView();
    bool needRecoverLastSelected() const { return needRecoverLastSelected_; }
    void setNeedRecoverLastSelected(bool need) { needRecoverLastSelected_ = need; }

    const std::shared_ptr<CustomPickerView>& startTimeCustomPickerView() const { return startPicker_; }
    const std::shared_ptr<CustomPickerView>& endTimeCustomPickerView() const { return endPicker_; }
    const std::shared_ptr<OkCancelView>& okCancelView() const { return okCancelView_; }
    // Hour and minute rows now shown: start hour, start minutes, end hour, end minutes.
    std::array<int, 4> currentRows() const { return current_; }

private:
    void build();
    std::shared_ptr<CustomPickerView> makePicker(float x);
    std::string timeText(int hourRow, int minuteRow) const;
    void close();

    std::weak_ptr<MerchantServiceTimeViewDelegate> delegate_;
    std::shared_ptr<FilterDataSource> dataSource_;
    std::weak_ptr<CloseListener> closeListener_;
    std::shared_ptr<OkCancelView> okCancelView_;
    std::shared_ptr<CustomPickerView> startPicker_, endPicker_;
    std::array<int, 4> current_{0, 0, 0, 0};
    std::array<int, 4> lastTime_{0, 0, 0, 0};
    bool needRecoverLastSelected_ = true;
};
