/*
 * Fills the collapsible block with films. The header gets its title, each record row is a result
 * cell built from a Film record, and the more row is a centred label. A tap reaches the delegate
 * as the tapped film, or as null for the more row. A one-shot willReloadCell_ flag lets only a row
 * rebuilt through reloadRow fade its picture in, and createRecordView clears the flag after every
 * row it builds.
 */
#include "channels/screens/film_table_view.h"

#include "channels/screens/channel_skin.h"
#include "channels/screens/lists/find_result_cell_view.h"
#include "kit/ui/controls/label.h"

FilmTableView::FilmTableView(const kit::Rect& frame, std::vector<std::shared_ptr<DataListItem>> dataSource,
                             std::weak_ptr<DynamicPoiDelegate> delegate)
    : CollapsibleRecordsTable(frame, std::move(delegate)), records_(std::move(dataSource)) {
    createHeaderView("在映电影");
    reloadTable();
}

float FilmTableView::recordRowHeight() const { return FindResultCellView::rowHeight(); }

std::shared_ptr<kit::View> FilmTableView::getCellViewWithDataSource(const std::shared_ptr<Film>& film) {
    auto cell = FindResultCellView::initWithDataSource(std::make_shared<FilmCellViewDataSource>(film), false);
    if (cell) cell->setImageWithAnimation(willReloadCell_);
    return cell;
}

std::shared_ptr<kit::View> FilmTableView::createRecordView(size_t index) {
    auto film = std::dynamic_pointer_cast<Film>(records_[index]);
    std::shared_ptr<kit::View> view = film ? getCellViewWithDataSource(film) : nullptr;
    // Only the row reloaded for its arrived picture fades in.
    willReloadCell_ = false;
    // A record that is not a Film gets an empty view of full row height, so the row still takes
    // its space.
    if (!view) view = std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, recordRowHeight()));
    return view;
}

std::shared_ptr<kit::View> FilmTableView::createMoreView() {
    auto row = std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, kMoreRowHeight - 1));
    row->backgroundColor = kit::Color::whiteColor();
    auto label = std::make_shared<kit::Label>(kit::Rect(0, 0, frame().size.width, kMoreRowHeight));
    label->text = "更多电影";
    label->font = kit::Font::system(13);
    label->textColor = channelSkinColor(&SkinConfigManage::titleFontColor);
    label->textAlignment = kit::TextAlignment::Center;
    label->backgroundColor = kit::Color::clear();
    row->addSubview(label);
    return row;
}

void FilmTableView::reportTap(std::optional<size_t> index) {
    auto d = dynamicPoiDelegate_.lock();
    if (!d) return;
    // A null film tells the delegate that the more row was tapped.
    d->dyFilmCellClicked(index ? std::dynamic_pointer_cast<Film>(records_[*index]) : nullptr);
}

void FilmTableView::reloadRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Rows outside rowCount are ignored and never recorded.
    reloadedRows_.push_back(row);
    reloadRows({kit::IndexPath{0, row}});
    // Cleared again because rebuilding the more row goes through createMoreView, which never
    // clears the flag.
    willReloadCell_ = false;
}
