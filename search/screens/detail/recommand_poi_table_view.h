// The table of similar places near the end of a place's detail ("同类推荐").
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/containers/table_view.h"
#include "search/screens/detail/poi_detail_base_view_protocols.h"

class Poi;

// Its own data source and delegate; made through initWithFrame so that it can be.
class RecommandPoiTableView : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr float kRowHeight = 55, kHeaderHeight = 45;
    static std::shared_ptr<RecommandPoiTableView> initWithFrame(const kit::Rect& frame,
                                                                std::vector<std::shared_ptr<Poi>> dataSource,
                                                                std::weak_ptr<RecommandPoiTableDelegate> delegate);
    explicit RecommandPoiTableView(const kit::Rect& frame) : kit::TableView(frame) {}
    std::string className() const override { return "RecommandPoiTableView"; }

    // Rows times 55 plus the header for a non-empty list; 0 otherwise.
    float calculateTotalHeight() const;
    // The description's score, at most 10, when above 0; else 0.
    static int getHotWithPoi(const Poi& poi);

    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(recommandPoiTableDataSource.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    std::optional<float> heightForHeader(kit::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    void didSelectRow(kit::TableView&, kit::IndexPath path) override;

    std::vector<std::shared_ptr<Poi>> recommandPoiTableDataSource;
    std::weak_ptr<RecommandPoiTableDelegate> recommandPoiTableDelegate;
};
