// The base of the application's screens: bold title label, back button, main list view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/value.h"
#include "kit/ui/view_controller.h"

namespace kit {
class Label;
class TableView;
}  // namespace kit

class BaseViewController : public kit::ViewController {
public:
    std::string className() const override { return "BaseViewController"; }

    // The screen's main list view and the data behind it, for screens that have one.
    std::shared_ptr<kit::TableView> baseTableView;
    std::vector<kit::Value> baseTableViewDataSource;

    // Shows the title in a clear label with a bold 18-point font, installed once as the
    // navigation bar's title view.
    void setTitle(const std::string& title) override;
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    // Back: records "EAE" and pops the stack, animated; nothing while a push is still running.
    virtual void leftButtonItemClicked();

private:
    std::shared_ptr<kit::Label> titleLabel_;
};
