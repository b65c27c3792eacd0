#include "channels/screens/film_table_view.h"

FilmTableView::FilmTableView(const kit::Rect& frame, std::vector<std::shared_ptr<DataListItem>> dataSource,
                             std::weak_ptr<DynamicPoiDelegate> delegate)
    : CollapsedRowsTable(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    reloadData();
}

void FilmTableView::reloadData() {
    std::weak_ptr<DynamicPoiDelegate> delegate = delegate_;
    auto film = [&](size_t n) {
        auto item = std::dynamic_pointer_cast<Film>(dataSource_[n]);
        std::string name = item && !item->name.empty() ? item->name : "影片";
        return Row{name, kRowHeight, [delegate, item] {
                       if (auto d = delegate.lock(); d && item) d->dyFilmCellClicked(item);
                   }};
    };
    layoutItems(dataSource_.size(), film, "上映影片", "查看全部影片", [delegate] {
        if (auto d = delegate.lock()) d->dyFilmCellClicked(nullptr);
    });
}

void FilmTableView::reloadRow(int row) {
    if (row < 0 || row >= numberOfRows()) return;
    reloadedRows_.push_back(row);
    willReloadCell_ = false;
}
