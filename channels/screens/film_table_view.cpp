#include "channels/screens/film_table_view.h"

FilmTableView::FilmTableView(const kit::Rect& frame, std::vector<std::shared_ptr<DataListItem>> dataSource,
                             std::weak_ptr<DynamicPoiDelegate> delegate)
    : DetailRowsTable(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    reloadData();
}

void FilmTableView::reloadData() {
    std::vector<Row> rows;
    size_t shown = expanded_ ? dataSource_.size() : std::min(dataSource_.size(), kCollapsedRows);
    std::weak_ptr<DynamicPoiDelegate> delegate = delegate_;
    for (size_t n = 0; n < shown; ++n) {
        auto film = std::dynamic_pointer_cast<Film>(dataSource_[n]);
        std::string name = film && !film->name.empty() ? film->name : "影片";
        rows.push_back({name, kRowHeight, [delegate, film] {
                            if (auto d = delegate.lock(); d && film) d->dyFilmCellClicked(film);
                        }});
    }
    if (shown < dataSource_.size()) {
        // Raw pointer: the row lives inside this table.
        rows.push_back({"查看全部影片", kMoreRowHeight, [this, delegate] {
                            expanded_ = true;
                            reloadData();
                            if (auto d = delegate.lock()) d->dyFilmCellClicked(nullptr);
                        }});
    }
    layoutRows(dataSource_.empty() ? 0 : kHeaderHeight, "上映影片", rows);
}

void FilmTableView::reloadRow(int row) {
    if (row < 0 || row >= numberOfRows()) return;
    reloadedRows_.push_back(row);
    willReloadCell_ = false;
}
