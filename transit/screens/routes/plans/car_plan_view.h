// The car plan view: the map and tip bar of the common plan view, and the route preference
// choice that drops from the right navigation button.
#pragma once

#include <memory>

#include "kit/ui/containers/table_view.h"
#include "transit/screens/routes/plans/common_traffic_plan_view.h"
#include "ui/masks/mask_view.h"

// What the car view asks besides the common plan view's data source and delegate.
class CarPlanViewDataSource {
public:
    virtual ~CarPlanViewDataSource() = default;
    virtual std::shared_ptr<kit::TableViewDataSource> preferenceTableDataSource() = 0;
};

class CarPlanViewDelegate {
public:
    virtual ~CarPlanViewDelegate() = default;
    virtual void preferenceSelected(int row) = 0;
};

class CarPlanView : public CommonTrafficPlanView, public kit::TableViewDelegate {
public:
    static constexpr float kTableWidth = 130, kTableHeight = 129, kRowHeight = 43;

    // The owner is the data source and the delegate, common and car ones alike.
    template <class Owner>
    static std::shared_ptr<CarPlanView> initWithDataSource(const std::shared_ptr<Owner>& owner) {
        auto view = make();
        view->dataSource = std::static_pointer_cast<CommonTrafficPlanViewDataSource>(owner);
        view->delegate = std::static_pointer_cast<CommonTrafficPlanViewDelegate>(owner);
        view->carDataSource_ = std::static_pointer_cast<CarPlanViewDataSource>(owner);
        view->carDelegate_ = std::static_pointer_cast<CarPlanViewDelegate>(owner);
        view->p_addTrafficResultBiasView();
        return view;
    }
    explicit CarPlanView(const kit::Rect& frame) : CommonTrafficPlanView(frame) {}
    std::string className() const override { return "CarPlanView"; }

    void showPreferenceTable();
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    const std::shared_ptr<MaskView>& trafficResultBiasView() const { return trafficResultBiasView_; }
    const std::shared_ptr<kit::TableView>& trafficResultBiasTable() const { return trafficResultBiasTable_; }

private:
    static std::shared_ptr<CarPlanView> make();
    void p_addTrafficResultBiasView();

    std::weak_ptr<CarPlanViewDelegate> carDelegate_;
    std::weak_ptr<CarPlanViewDataSource> carDataSource_;
    std::shared_ptr<MaskView> trafficResultBiasView_;
    std::shared_ptr<kit::TableView> trafficResultBiasTable_;
};
