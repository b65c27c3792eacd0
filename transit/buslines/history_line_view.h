// A white view with a list of 45-point rows over a given data source; emptied into a
// "no records" text.
#pragma once

#include <memory>

#include "kit/ui/label.h"
#include "kit/ui/table_view.h"

class HistoryLineViewDelegate {
public:
    virtual ~HistoryLineViewDelegate() = default;
    virtual void didSelectHistoryTableCellWithIndex(kit::IndexPath path) = 0;
};

class HistoryLineView : public kit::View, public kit::TableViewDelegate {
public:
    static std::shared_ptr<HistoryLineView> initWithFrame(const kit::Rect& frame,
                                                          std::shared_ptr<kit::TableViewDataSource> dataSource,
                                                          std::weak_ptr<HistoryLineViewDelegate> delegate);
    explicit HistoryLineView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "HistoryLineView"; }

    // The list gives way to the language text "noBookmarkRecord", centred, 13 points.
    void clearAllHistoryLineObject();

    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return 45; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<kit::Label>& noRecordLabel() const { return noRecordLabel_; }

private:
    std::shared_ptr<kit::TableViewDataSource> dataSource_;
    std::weak_ptr<HistoryLineViewDelegate> delegate_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::Label> noRecordLabel_;
};
