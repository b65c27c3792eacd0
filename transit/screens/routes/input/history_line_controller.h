// The full list of recent routes: choose one to search it again, or clear them all.
#pragma once

#include <memory>

#include "transit/screens/buslines/history_line_view.h"
#include "transit/records/history_line_object.h"
#include "transit/screens/routes/input/history_line_table_base_data_source.h"
#include "ui/base/base_view_controller.h"

// Receives the list screen's outcomes. The controller holds it weakly, so it is called only while
// something else keeps it alive.
class HistoryLineControllerDelegate {
public:
    virtual ~HistoryLineControllerDelegate() = default;
    // The list was cleared.
    virtual void clickRightButtonItem() = 0;
    // Gets the stored route at the tapped row, exactly as the manager returns it for that index.
    virtual void didSelectHistoryLineObject(const std::shared_ptr<HistoryLineObject>& route) = 0;
};

// Is also the delegate of its own list view, so row taps arrive through
// didSelectHistoryTableCellWithIndex.
class HistoryLineController : public BaseViewController, public HistoryLineViewDelegate {
public:
    static constexpr const char* kTitle = "路线搜索历史";
    static constexpr const char* kClear = "清空";

    explicit HistoryLineController(std::weak_ptr<HistoryLineControllerDelegate> delegate)
        : delegate(std::move(delegate)) {}
    std::string className() const override { return "HistoryLineController"; }

    void viewDidLoad() override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void didSelectHistoryTableCellWithIndex(kit::IndexPath path) override;

    std::weak_ptr<HistoryLineControllerDelegate> delegate;
    const std::shared_ptr<HistoryLineView>& historyLineView() const { return historyLineView_; }

private:
    // Both are created in viewDidLoad and are null until then.
    std::shared_ptr<HistoryLineView> historyLineView_;
    std::shared_ptr<HistoryLineTableBaseDataSource> dataSource_;
};
