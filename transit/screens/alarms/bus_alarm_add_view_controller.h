// The add-alarm screen: choose to find the stop by its name or by its line, with the tips below.
#pragma once

#include <memory>
#include <string>

#include "ui/base/base_view_controller.h"

namespace kit {
class ImageView;
}

class BusAlarmAddViewController : public BaseViewController {
public:
    static constexpr const char* kByStation = "按站点添加";
    static constexpr const char* kByLine = "按线路添加";

    BusAlarmAddViewController() = default;
    std::string className() const override { return "BusAlarmAddViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& tableView, kit::IndexPath path) override;

    // Answers the bottom of the table's border.
    float addTableView();
    void addPromptViewWithY(float y);
    // Answers the label's bottom.
    float addLabelWithText(const std::string& text, kit::Point origin);
    void p_pushBuslineInputController(int searchType);
};
