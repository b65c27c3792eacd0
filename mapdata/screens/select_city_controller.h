// The select-city screen: hands the chosen city's id to the screen that asked, nothing global.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mapdata/screens/switch_city_view.h"
#include "ui/base/base_view_controller.h"

// Receives the chosen city's id, which is -1 when no engine exists.
class SelectCityDelegate {
public:
    virtual ~SelectCityDelegate() = default;
    virtual void selectCityWithCityId(int cityId) = 0;
};

// The view is made in initWithDelegate, so viewDidLoad only attaches it and a screen made another
// way has no view.
class SelectCityController : public BaseViewController, public SwitchCityViewDelegate {
public:
    static std::shared_ptr<SelectCityController> initWithDelegate(std::shared_ptr<SelectCityDelegate> delegate);
    std::string className() const override { return "SelectCityController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void cellClickedWithCityName(const std::optional<std::string>& cityName) override;

    const std::shared_ptr<SwitchCityView>& switchCityView() const { return switchCityView_; }

private:
    // Held strongly, so the asking screen stays alive as long as this one does.
    std::shared_ptr<SelectCityDelegate> delegate_;
    std::shared_ptr<ProvinceCityDataSource> dataSource_;
    std::shared_ptr<SwitchCityView> switchCityView_;
};
