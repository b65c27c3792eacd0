/*
 * Lays out a title row and one tappable row per bus line, rebuilt from nothing on each reload. A
 * tap logs a record named after the line and passes that line to the delegate.
 */
#include "transit/buslines/bus_line_table_view.h"

#include "app/context_services.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "ui/view_helper.h"

BusLineTableView::BusLineTableView(const kit::Rect& frame, std::vector<std::shared_ptr<BusLine>> dataSource,
                                   std::weak_ptr<BusLineTableDelegate> delegate)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    clipsToBounds = true;
    reloadData();
}

float BusLineTableView::calculateTotalHeight() const {
    // For example, 3 lines give 45 + 45 × 3 = 180.
    return dataSource_.empty() ? 0 : kHeaderHeight + kRowHeight * static_cast<float>(dataSource_.size());
}

void BusLineTableView::reloadData() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    if (dataSource_.empty()) return;
    float width = frame().size.width;
    auto title = kit::make<kit::Label>(kit::Rect{8, 0, width - 16, kHeaderHeight});
    title->text = "周边公交";
    title->font = kit::Font::boldSystem(15);
    addSubview(title);
    float y = kHeaderHeight;
    // Rows capture a weak copy of the delegate, so they never keep it alive. A tap after the
    // delegate is gone still logs the record.
    std::weak_ptr<BusLineTableDelegate> delegate = delegate_;
    for (const auto& line : dataSource_) {
        auto row = ViewHelper::getCellClickEffectButtonWithFrame({0, y, width, kRowHeight}, [delegate, line](kit::Button&) {
            ContextServices::shared().addRecord("SEBS-" + line->lineName);
            if (auto d = delegate.lock()) d->busLineClicked(line);
        });
        row->setTitle(line->lineName);
        addSubview(row);
        y += kRowHeight;
    }
}
