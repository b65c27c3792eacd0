// One of the user's own reviews as a two-row table: the place's name, then the review itself.
#pragma once

#include <memory>

#include "account/records/ruza_radu.h"
#include "kit/ui/containers/table_view.h"

class CellTableView;
class Poi;
class TableCellViewDataSource;

class RuzaRaduInfoViewDelegate {
public:
    virtual ~RuzaRaduInfoViewDelegate() = default;
    virtual void didSelectRuzaRaduInfoViewTitleCell(const std::shared_ptr<Poi>& poi) = 0;
    virtual void didSelectRuzaRaduInfoViewContentCell(const std::shared_ptr<RuzaRadu>& ruzaRadu) = 0;
};

class RuzaraduInfoView : public kit::View, public kit::TableViewDelegate {
public:
    static std::shared_ptr<RuzaraduInfoView> create(const kit::Rect& rect, std::shared_ptr<RuzaRadu> ruzaradu,
                                                    std::weak_ptr<RuzaRaduInfoViewDelegate> delegate);
    explicit RuzaraduInfoView(const kit::Rect& rect) : kit::View(rect), rect(rect) {}
    std::string className() const override { return "RuzaraduInfoView"; }

    // The place's name, with a disclosure mark and a line along its bottom.
    static std::shared_ptr<kit::TableViewCell> createTitleCell(const RuzaRadu& ruzaradu, float width);
    // The review in full, with its author.
    static std::shared_ptr<kit::TableViewCell> createContentCell(const std::shared_ptr<RuzaRadu>& ruzaradu, float width);

    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    kit::Rect rect, lastViewRect;
    std::shared_ptr<RuzaRadu> ruzaradu;
    std::shared_ptr<TableCellViewDataSource> tableViewDataSource;
    std::shared_ptr<CellTableView> tableView;
    std::weak_ptr<RuzaRaduInfoViewDelegate> delegate;
};
