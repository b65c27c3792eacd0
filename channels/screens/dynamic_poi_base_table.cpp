/*
 * Implements the non-scrolling tables of a place's dynamic abstracts. The base table reads a flat
 * string list in triples (position, type, summary) and answers row count, height, cell and tap
 * through a private Answers object it owns and registers as both its data source and its delegate,
 * so each answer goes through its overridable methods. reloadTable sets cellCount_ and
 * totalHeight_ first and only then rebuilds cellHeightArray_ and reloads. Taps go to a weakly held
 * DynamicPoiDelegate and are dropped once it is gone. CollapsibleRecordsTable adds a header and
 * shows at most kCollapsedRows records plus a more row until that row is tapped; record views and
 * tap reports come from its pure virtual hooks.
 */
#include "channels/screens/dynamic_poi_base_table.h"

#include "channels/records/dynamic_poi_abstract.h"
#include "context/context.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/poi.h"
#include "ui/base/view_helper.h"

// The table is its own data source and delegate through this small object it owns (the
// table keeps only weak references to both).
class DynamicPoiBaseTable::Answers : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit Answers(DynamicPoiBaseTable& table) : table_(table) {}
    // Each answer forwards to the table's virtual methods, so the overrides of the coupon and
    // collapsible tables decide what the table shows.
    int numberOfRows(kit::TableView&, int) override { return table_.rowCount(); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        return table_.cellAt(path.row);
    }
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override { return table_.rowHeightAt(path.row); }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override {
        // Deselected at once and without animation, so the tapped row does not stay highlighted.
        table.deselectRow(path, false);
        table_.rowTapped(path.row);
    }

private:
    DynamicPoiBaseTable& table_;
};

DynamicPoiBaseTable::DynamicPoiBaseTable(const kit::Rect& frame, std::weak_ptr<DynamicPoiDelegate> delegate)
    : kit::TableView(frame), dynamicPoiDelegate_(std::move(delegate)), answers_(std::make_shared<Answers>(*this)) {
    setScrollEnabled(false);
    separatorStyle = kit::TableViewSeparatorStyle::None;
    // The table keeps only weak references, so answers_ is what keeps the Answers object alive for
    // as long as the table exists.
    dataSource = answers_;
    tableDelegate = answers_;
}

DynamicPoiBaseTable::DynamicPoiBaseTable(const kit::Rect& frame, std::vector<std::string> rows,
                                         std::weak_ptr<DynamicPoiDelegate> delegate)
    : DynamicPoiBaseTable(frame, std::move(delegate)) {
    // Inside a constructor, virtual calls resolve to this class's versions, so even a
    // DynamicCouponTableView built through this constructor runs the base reloadTable and rowCount
    // here.
    cellDataSource_ = std::move(rows);
    reloadTable();
}

DynamicPoiBaseTable::~DynamicPoiBaseTable() = default;

void DynamicPoiBaseTable::reloadTable() {
    // Integer division drops an incomplete trailing triple: 7 strings give 2 rows.
    cellCount_ = static_cast<int>(cellDataSource_.size() / 3);
    // For example, 2 rows give 45 × 2 + 3 = 93 points.
    totalHeight_ = kRowHeight * static_cast<float>(cellCount_) + 3;
    calculateTotalHeight();
    kit::TableView::reloadData();
}

float DynamicPoiBaseTable::calculateTotalHeight() {
    // Starts with a single 0 and then adds one height per row, so 2 rows give [0, 45, 45];
    // totalHeight_ is only returned, so callers must set it first.
    cellHeightArray_.assign(1, 0);
    for (int row = 0; row < rowCount(); ++row) cellHeightArray_.push_back(rowHeightAt(row));
    return totalHeight_;
}

float DynamicPoiBaseTable::rowHeightAt(int) const { return kRowHeight; }

std::shared_ptr<kit::Image> DynamicPoiBaseTable::getImageWithDty(int type) {
    const char* key = nullptr;
    switch (type) {
        case DynamicPoiAbstract::kGroupPurchase: key = "groupTagImage"; break;
        case DynamicPoiAbstract::kShow: key = "showTagImage"; break;
        case DynamicPoiAbstract::kExhibition: key = "exhibitionTagImage"; break;
        case DynamicPoiAbstract::kCoupon: key = "couponTagImage"; break;
        // Unknown types return null, which leaves the cell without a tag icon.
        default: return nullptr;
    }
    return Context::current().image(key);
}

void DynamicPoiBaseTable::addSeparator(kit::View& view, float y) const {
    auto line = std::make_shared<kit::ImageView>(kit::Rect(0, y, frame().size.width, 1));
    line->image = Context::current().image("lineImage");
    view.addSubview(line);
}

void DynamicPoiBaseTable::setCellContent(kit::TableViewCell& cell, int row) {
    // Start of the row's triple: row 2 reads strings 6, 7 and 8.
    const size_t at = static_cast<size_t>(row) * 3;
    cell.textLabel()->text = cellDataSource_[at + 2];
    cell.textLabel()->font = kit::Font::system(14);
    // std::atoi reads a non-numeric type string as 0.
    cell.imageView()->image = getImageWithDty(std::atoi(cellDataSource_[at + 1].c_str()));
    // Only rows above the last get a separator, placed on their bottom point at y = 44.
    if (row + 1 < cellCount_) addSeparator(*cell.contentView(), kRowHeight - 1);
}

std::shared_ptr<kit::TableViewCell> DynamicPoiBaseTable::cellAt(int row) {
    // A new cell is made for every call, with no reuse; a row outside the data comes back blank.
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::whiteColor();
    ViewHelper::setSelectedView(*cell);
    if (row >= 0 && row < cellCount_) setCellContent(*cell, row);
    return cell;
}

void DynamicPoiBaseTable::rowTapped(int row) {
    if (row < 0 || row >= cellCount_) return;
    // Reports the triple's first string, the position in the place's abstracts, still as text.
    if (auto d = dynamicPoiDelegate_.lock()) d->dyPoiCellClicked(cellDataSource_[static_cast<size_t>(row) * 3]);
}

void DynamicCouponTableView::rowTapped(int row) {
    // Only row 0 responds, and its position string is parsed into a number.
    if (row != 0 || cellCount_ == 0) return;
    if (auto d = dynamicPoiDelegate_.lock()) d->dyCouponCellClicked(std::atoi(cellDataSource_[0].c_str()));
}

std::vector<std::string> DynamicPoiBaseTable::getDynamicPoiArray(int type, const Poi& poi) {
    std::vector<std::string> list;
    // n counts every abstract, including the skipped ones, so each reported position indexes
    // dyPoiAbstractArray directly; a missing summary becomes an empty string.
    for (size_t n = 0; n < poi.dyPoiAbstractArray.size(); ++n) {
        const auto& abstract = poi.dyPoiAbstractArray[n];
        if (!abstract || abstract->type != type) continue;
        list.push_back(std::to_string(n));
        list.push_back(std::to_string(abstract->type));
        list.push_back(abstract->abstractInfo.value_or(""));
    }
    return list;
}

std::vector<std::shared_ptr<ChannelRecord>> DynamicPoiBaseTable::getGroupPurchaseArrayFromPOI(const Poi& poi) {
    std::vector<std::shared_ptr<ChannelRecord>> list;
    // Abstracts without a result are skipped, so the list can be shorter than the number of
    // group-purchase abstracts.
    for (const auto& abstract : poi.dyPoiAbstractArray)
        if (abstract && abstract->type == DynamicPoiAbstract::kGroupPurchase && abstract->result)
            list.push_back(abstract->result);
    return list;
}

// ---- the collapsible blocks ----

CollapsibleRecordsTable::CollapsibleRecordsTable(const kit::Rect& frame, std::weak_ptr<DynamicPoiDelegate> delegate)
    : DynamicPoiBaseTable(frame, std::move(delegate)) {
    layer.cornerRadius = 3;
}

void CollapsibleRecordsTable::createHeaderView(const std::string& title) {
    auto header = std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, kHeaderHeight));
    header->backgroundColor = kit::Color::whiteColor();
    // Inset 6 points on each side and 43 points high from y = 1, which leaves the bottom point at
    // 44 for the separator.
    auto label = std::make_shared<kit::Label>(kit::Rect(6, 1, frame().size.width - 12, 43));
    label->text = title;
    label->font = kit::Font::boldSystem(15);
    label->backgroundColor = kit::Color::whiteColor();
    header->addSubview(label);
    addSeparator(*header, kHeaderHeight - 1);
    setTableHeaderView(header);
}

void CollapsibleRecordsTable::reloadTable() {
    cellCount_ = static_cast<int>(recordCount());
    // With 5 records and the more row not yet tapped, 3 records show and the height is 3 × row +
    // 45 + 45; showMore_ is never cleared here, so once the more row is tapped, later reloads show
    // every record.
    hasMore_ = recordCount() > kCollapsedRows;
    const size_t shown = needShowMoreButton() ? kCollapsedRows : recordCount();
    totalHeight_ = recordRowHeight() * static_cast<float>(shown) + kHeaderHeight + (needShowMoreButton() ? kMoreRowHeight : 0);
    calculateTotalHeight();
    kit::TableView::reloadData();
}

int CollapsibleRecordsTable::rowCount() const {
    // When collapsed, 4 rows: 3 records and the more row.
    return needShowMoreButton() ? static_cast<int>(kCollapsedRows) + 1 : cellCount_;
}

float CollapsibleRecordsTable::rowHeightAt(int row) const {
    return needShowMoreButton() && row == static_cast<int>(kCollapsedRows) ? kMoreRowHeight : recordRowHeight();
}

std::shared_ptr<kit::TableViewCell> CollapsibleRecordsTable::cellAt(int row) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::whiteColor();
    ViewHelper::setSelectedView(*cell);
    const bool moreRow = needShowMoreButton() && row == static_cast<int>(kCollapsedRows);
    std::shared_ptr<kit::View> content;
    if (moreRow) {
        content = createMoreView();
    } else if (row >= 0 && row < cellCount_) {
        content = createRecordView(static_cast<size_t>(row));
        // The last record never gets a separator, but the third row does when more records follow
        // it.
        if (content && row != cellCount_ - 1) addSeparator(*content, recordRowHeight() - 1);
    }
    if (content) cell->contentView()->addSubview(content);
    return cell;
}

void CollapsibleRecordsTable::rowTapped(int row) {
    if (needShowMoreButton() && row == static_cast<int>(kCollapsedRows)) {
        // Only the expanded height is set here (5 records give 5 × row + 45, with no more row);
        // the table is not reloaded, and reportTap(nullopt) tells the delegate that the more row
        // was tapped.
        showMore_ = true;
        totalHeight_ = recordRowHeight() * static_cast<float>(recordCount()) + kHeaderHeight;
        reportTap(std::nullopt);
        return;
    }
    if (row >= 0 && row < cellCount_) reportTap(static_cast<size_t>(row));
}
