// The merchant category picker screen: main categories on the left, sub categories on the right.
#pragma once

#include <memory>
#include <string>

#include "search/screens/input/merchant_type_data_source.h"
#include "ui/base/base_view_controller.h"
#include "ui/pickers/custom_picker_view.h"

// A choice of the picker.
class SelectedIndex {
public:
    SelectedIndex(int mainIndex, int subIndex) : mainIndex(mainIndex), subIndex(subIndex) {}
    int mainIndex;
    int subIndex;
};

class MerchantTypeControllerProtocol {
public:
    virtual ~MerchantTypeControllerProtocol() = default;
    virtual void filterFinishedWithMainIndex(int mainIndex, int subIndex) = 0;
};

class MerchantTypeViewDelegate {
public:
    virtual ~MerchantTypeViewDelegate() = default;
    virtual void selectIndexAction(const SelectedIndex& index) = 0;
};

// The two-level picker over a category tree.
class MerchantTypeView : public kit::View, public CustomPickerViewDelegate {
public:
    static std::shared_ptr<MerchantTypeView> initWithDataSource(std::shared_ptr<MerchantTypeDataSource> dataSource,
                                                                std::weak_ptr<MerchantTypeViewDelegate> delegate);
    std::string className() const override { return "MerchantTypeView"; }

    void reloadWithDataSource(std::shared_ptr<MerchantTypeDataSource> dataSource);
    // A main row: "LAI"; fewer than two sub rows complete the choice with sub index 0.
    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    // A sub row: "LAJ" and the choice.
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;

    const std::shared_ptr<CustomPickerView>& customPickerView() const { return customPickerView_; }

private:
    void createPickerViewWithDataSource(std::shared_ptr<MerchantTypeDataSource> dataSource);

    std::weak_ptr<MerchantTypeViewDelegate> delegate_;
    std::shared_ptr<CustomPickerView> customPickerView_;
    // The picker holds its data source weakly; the view keeps it alive while shown.
    std::shared_ptr<MerchantTypeDataSource> dataSource_;
};

class MerchantTypeController : public BaseViewController, public MerchantTypeViewDelegate {
public:
    // The delegate is held until the screen goes.
    static std::shared_ptr<MerchantTypeController> initWithDataSouce(std::shared_ptr<MerchantTypeDataSource> dataSource,
                                                                     std::shared_ptr<MerchantTypeControllerProtocol> delegate);
    std::string className() const override { return "MerchantTypeController"; }

    void viewDidLoad() override;
    void reloadWithdataSouce(std::shared_ptr<MerchantTypeDataSource> dataSource);
    // Tells the delegate; the category-type tree (not the local one) pops itself, animated.
    void selectIndexAction(const SelectedIndex& index) override;

    const std::shared_ptr<MerchantTypeView>& merchantTypeView() const { return merchantTypeView_; }
    const std::shared_ptr<MerchantTypeDataSource>& dataSource() const { return dataSource_; }

private:
    std::shared_ptr<MerchantTypeControllerProtocol> delegate_;
    std::shared_ptr<MerchantTypeDataSource> dataSource_;
    std::shared_ptr<MerchantTypeView> merchantTypeView_;
};
