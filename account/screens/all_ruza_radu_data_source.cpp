/*
 * Turns a list of review ids and a map of reviews into table sections, rows, headers, heights and
 * cells. Both the list and the map are owned elsewhere and read through pointers. setTableMode
 * picks the layout from whether the first id is the user's own review. Every row query then turns
 * a section and row into a flat position in the id list and looks that id up in the map. Each
 * cell's review view is tagged with its flat position, so a like tap can be turned back into the
 * review's id for the delegate.
 */
#include "account/screens/all_ruza_radu_data_source.h"

#include "context/context.h"
#include "kit/ui/containers/table_view_cell.h"

// Keeps pointers, not copies, so reviews the owner adds later show on the next reload; the mode is
// worked out at once from what is already there.
AllRuzaRaduDataSource::AllRuzaRaduDataSource(const std::vector<std::string>* ruzaRaduUidArray,
                                             const std::map<std::string, std::shared_ptr<RuzaRadu>>* ruzaRaduDic,
                                             std::string noRecordMessage,
                                             std::weak_ptr<AllRuzaRaduDataSourceDelegate> delegate)
    : uids_(ruzaRaduUidArray), dic_(ruzaRaduDic), noRecordMessage_(std::move(noRecordMessage)),
      delegate_(std::move(delegate)) {
    setTableMode();
}

void AllRuzaRaduDataSource::setTableMode(bool reconsider) {
    // Once mode 2 is reached, the own-review section stays while pages are added; only a
    // reconsider call leaves it.
    if (tableMode_ == 2 && !reconsider) return;
    if (uids_->empty()) {
        tableMode_ = -1;
        return;
    }
    auto first = dic_->find(uids_->front());
    // A first id missing from the map, or mapped to null, counts as another's review.
    bool own = first != dic_->end() && first->second && first->second->isOwn();
    // For example, [own, a, b] gives mode 2, [own] gives 0, and [a, own] gives 1.
    if (!own) tableMode_ = 1;
    else tableMode_ = uids_->size() == 1 ? 0 : 2;
}

int AllRuzaRaduDataSource::sectionCount() const { return tableMode_ == -1 ? 0 : tableMode_ == 2 ? 2 : 1; }

int AllRuzaRaduDataSource::numberOfSections(kit::TableView&) { return sectionCount(); }

int AllRuzaRaduDataSource::getNumberOfRowsInSection(int section) const {
    const int count = static_cast<int>(uids_->size());
    if (tableMode_ == 0 || tableMode_ == 1) return count;
    // Mode 2 puts the first id alone in section 0; with [own, a, b], section 1 has 2 rows.
    if (tableMode_ == 2) return section == 0 ? 1 : count - 1;
    return 0;
}

int AllRuzaRaduDataSource::numberOfRows(kit::TableView&, int section) { return getNumberOfRowsInSection(section); }

int AllRuzaRaduDataSource::getRowNumberOfTableViewByIndexPath(kit::IndexPath path) const {
    int flat = path.row;
    // Adds the rows of every earlier section: in mode 2, path (1,1) becomes 1 + 1 = 2, the third
    // id.
    for (int s = 0; s < path.section; ++s) flat += getNumberOfRowsInSection(s);
    return flat;
}

std::shared_ptr<RuzaRadu> AllRuzaRaduDataSource::getRuzaRaduByIndexPath(kit::IndexPath path) const {
    int flat = getRowNumberOfTableViewByIndexPath(path);
    // An out-of-range position, or an id with no review in the map, gives null, which the methods
    // below treat as an empty row.
    if (flat < 0 || flat >= static_cast<int>(uids_->size())) return nullptr;
    auto found = dic_->find((*uids_)[static_cast<size_t>(flat)]);
    return found == dic_->end() ? nullptr : found->second;
}

int AllRuzaRaduDataSource::getRuzaRaduTypeAtIndexPath(kit::IndexPath path) const {
    auto review = getRuzaRaduByIndexPath(path);
    return review ? review->getRuzaRaduType() : 0;
}

float AllRuzaRaduDataSource::getHeightForRowAtIndexPath(kit::IndexPath path) const {
    auto review = getRuzaRaduByIndexPath(path);
    // A missing review gets a zero-height row, matching the blank cell cellForRow returns for it.
    if (!review) return 0;
    return RuzaRaduView::calculateHigh(review->content, review->url && !review->url->empty(), RuzaRaduView::kFullText,
                                       true, Context::current().screenWidth(), true);
}

std::string AllRuzaRaduDataSource::getHeaderTextInSection(int section) const {
    Context& context = Context::current();
    if (tableMode_ == 0) return context.text("isMyRuzaRadu");
    if (tableMode_ == 1) return context.text("otherRuzaRadu");
    if (tableMode_ == 2) return context.text(section == 0 ? "isMyRuzaRadu" : "otherRuzaRadu");
    return "";
}

std::shared_ptr<kit::TableViewCell> AllRuzaRaduDataSource::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    int flat = getRowNumberOfTableViewByIndexPath(path);
    auto review = getRuzaRaduByIndexPath(path);
    // With no review the cell stays blank, with no content view.
    if (!review) return cell;
    auto view = RuzaRaduView::create(review, shared_from_this(), RuzaRaduView::kFullText, true,
                                     Context::current().screenWidth());
    // The tag holds the flat position that zanButtonClicked turns back into an id.
    view->tag = flat;
    cell->contentView()->backgroundColor = view->bgColor.value_or(kit::Color::clear());
    cell->contentView()->addSubview(view);
    return cell;
}

void AllRuzaRaduDataSource::zanButtonClicked(LabelImgView&, RuzaRaduView& view) {
    // The tag is checked against the current list, which may have changed since the cell was made;
    // the delegate is called only while it still exists.
    if (view.tag < 0 || view.tag >= static_cast<int>(uids_->size())) return;
    if (auto d = delegate_.lock()) d->zanButtonClicked((*uids_)[static_cast<size_t>(view.tag)]);
}
