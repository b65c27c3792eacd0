// The body of the route search history screen: the table of past route searches, or a
// no-record text once they were cleared.
#pragma once

#include <memory>

#include "kit/ui/containers/table_view.h"
#include "kit/ui/base/view.h"

namespace kit {
class Label;
}

class HistoryLineViewDelegate {
public:
    virtual ~HistoryLineViewDelegate() = default;
    virtual void didSelectHistoryTableCellWithIndex(kit::IndexPath indexPath) = 0;
};

class HistoryLineView : public kit::View, public kit::TableViewDelegate {
    struct Token {};

public:
    static constexpr float kRowHeight = 45;

    static std::shared_ptr<HistoryLineView> initWithFrame(const kit::Rect& frame,
                                                          std::weak_ptr<kit::TableViewDataSource> dataSource,
                                                          std::weak_ptr<HistoryLineViewDelegate> delegate);
    HistoryLineView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "HistoryLineView"; }

    // After the route history was emptied: the table goes, the no-record text takes its place.
    void clearAllHistoryLineObject();

    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& tableView, kit::IndexPath path) override;

    const std::shared_ptr<kit::TableView>& historyLineTable() const { return historyLineTable_; }
    const std::shared_ptr<kit::Label>& noRecordLabel() const { return noRecordLabel_; }

private:
    void addHistoryLineTable();

    std::shared_ptr<kit::TableView> historyLineTable_;
    std::shared_ptr<kit::Label> noRecordLabel_;
    std::weak_ptr<HistoryLineViewDelegate> delegate_;
    std::weak_ptr<kit::TableViewDataSource> dataSource_;
};
