// The rows of the full recent-routes list: one "start → end" row per stored route.
#pragma once

#include <memory>

#include "kit/gfx/font.h"
#include "kit/ui/containers/table_view.h"
#include "transit/stores/history_line_object_manager.h"

class HistoryLineTableBaseDataSource : public kit::TableViewDataSource {
public:
    static constexpr const char* kReuseIdentifier = "sectionsTableIdentifier";

    HistoryLineTableBaseDataSource();

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    // "start → end" of a route.
    static std::string routeText(const HistoryLineObject& route);

protected:
    // A cell of the list's look, reused when the table has one; it shows nothing yet.
    std::shared_ptr<kit::TableViewCell> plainCell(kit::TableView& table) const;
    // The list of the running context, read anew at every layout.
    std::shared_ptr<HistoryLineObjectManager> historyLineObjectManager() const;

    kit::Font font_;
};
