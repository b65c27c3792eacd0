// A ready-made two-level choice panel for a modal mask: a header bar with cancel above a picker;
// a choice closes the panel and is reported as (main row, sub row).
#pragma once

#include <memory>
#include <string>

#include "ui/pickers/custom_picker_view.h"
#include "ui/masks/mask_view.h"
#include "ui/masks/ok_cancel_view.h"

class LeftRightPickerViewDelegate {
public:
    virtual ~LeftRightPickerViewDelegate() = default;
    // Sub row -1: a main row was chosen that has no choice of sub rows.
    virtual void selectMainIndexSubIndex(int mainIndex, int subIndex) = 0;
};

class LeftRightPickerViewDataSource : public virtual CustomPickerViewDataSource {
public:
    virtual std::string getTitleLabelText() = 0;
};

class LeftRightPickerView : public kit::View,
                            public CustomPickerViewDelegate,
                            public OkCancelViewDelegate,
                            public CloseSender {
public:
    static constexpr float kHeaderHeight = 45;
    static constexpr float kPickerHeight = 225;

    // Two-phase: the panel is the delegate of its own parts.
    template <typename T = LeftRightPickerView>
    static std::shared_ptr<T> create(std::weak_ptr<LeftRightPickerViewDelegate> delegate,
                                     std::shared_ptr<LeftRightPickerViewDataSource> dataSource) {
        auto panel = std::make_shared<T>();
        panel->initWithDelegate(std::move(delegate), std::move(dataSource));
        return panel;
    }
    LeftRightPickerView() = default;
    std::string className() const override { return "LeftRightPickerView"; }

    void setCloseListener(std::weak_ptr<CloseListener> listener) override { closeListener_ = std::move(listener); }
    void reloadWithDataSource(std::shared_ptr<LeftRightPickerViewDataSource> dataSource);
    void createPickerViewWithDataSource(const std::shared_ptr<LeftRightPickerViewDataSource>& dataSource);
    void setCustomPickerViewDataSource(const std::shared_ptr<LeftRightPickerViewDataSource>& dataSource);

    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;
    void OkCancelViewCancelButtonClicked(kit::Button& sender) override;

    const std::shared_ptr<CustomPickerView>& customPickerView() const { return customPickerView_; }
    const std::shared_ptr<OkCancelView>& okCancelView() const { return okCancelView_; }

protected:
    void initWithDelegate(std::weak_ptr<LeftRightPickerViewDelegate> delegate,
                          std::shared_ptr<LeftRightPickerViewDataSource> dataSource);

private:
    void closeAndReport(int mainIndex, int subIndex);

    std::shared_ptr<CustomPickerView> customPickerView_;
    std::shared_ptr<OkCancelView> okCancelView_;
    std::weak_ptr<LeftRightPickerViewDelegate> delegate_;
    std::weak_ptr<CloseListener> closeListener_;
    std::shared_ptr<LeftRightPickerViewDataSource> dataSource_;
};

// The hotel filter of star level, brand and price.
class SelectStarLevelView : public LeftRightPickerView {
public:
    std::string className() const override { return "SelectStarLevelView"; }
};

// The expiry of a credit card.
class CreditCardPeriodOfValidityView : public LeftRightPickerView {
public:
    std::string className() const override { return "CreditCardPeriodOfValidityView"; }
};
