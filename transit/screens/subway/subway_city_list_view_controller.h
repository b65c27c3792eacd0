// The list of cities with a subway map, shown when the map centre's city has none.
#pragma once

#include <memory>
#include <string>

#include "ui/base/base_view_controller.h"

namespace kit {
class Label;
}

class SubwayCityListViewController : public BaseViewController {
public:
    // The map screen makes it with YES, the nearby search with NO; nothing here reads it.
    explicit SubwayCityListViewController(bool needPopToRootView);
    std::string className() const override { return "SubwayCityListViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRow(kit::TableView& tableView, kit::IndexPath path) override;

    // The tip above the list; answers its bottom.
    float addTipLabel();
    void initDataSource();

    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
    bool needPopToRootView;

private:
    std::shared_ptr<kit::Label> tipLabel_;
};
