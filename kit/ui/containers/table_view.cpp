/*
 * Lays out every row, section header and footer as y positions built from data-source and delegate
 * answers, then keeps live cells only for rows that overlap the visible rect. computeLayout fills
 * sections_ and the content size. updateVisibleCells compares the rows it wants with visible_:
 * rows leaving view go through recycle into queues per identifier, and new rows get a cell from
 * makeCell, which the data source can take from dequeueReusableCell. Nothing is built until the
 * first layoutSubviews or reloadData sets loaded_. Touches drive highlight and selection through
 * the delegate, and a left swipe shows a delete button on one row.
 */
#include "kit/ui/containers/table_view.h"

#include <algorithm>

namespace kit {

namespace {
// Most cells kept per reuse identifier; recycle drops any cell that would push a queue past this.
constexpr size_t kReuseQueueLimit = 32;
}

TableView::TableView(const Rect& frame) : ScrollView(frame) {
    backgroundColor = Color::whiteColor();
    alwaysBounceVertical = true;
    // The recognizer reports left swipes of at least 30 points, and its action reaches onSwipe
    // through the captured pointer.
    swipe_ = std::make_shared<SwipeGestureRecognizer>();
    swipe_->direction = unsigned(SwipeDirection::Left);
    swipe_->minimumDistance = 30;
    View* self = this;
    swipe_->addAction([self](GestureRecognizer& g) { static_cast<TableView*>(self)->onSwipe(g); });
    addGestureRecognizer(swipe_);
}

// Always clears any existing delete button first, so at most one row shows one. A new button is
// built only when the swipe lands on a row the data source lets edit and that row has a live cell.
void TableView::onSwipe(GestureRecognizer& g) {
    // Holds a strong reference for the whole call, so a callback that drops the table's last
    // outside owner cannot destroy it mid-method.
    auto keep = weak_from_this().lock();
    hideDeleteConfirmation();
    auto path = indexPathForRowAtPoint(g.locationIn(this));
    auto ds = dataSource.lock();
    if (!path || !ds || !ds->canEditRow(*this, *path)) return;
    auto cell = cellForRow(*path);
    if (!cell) return;
    auto dl = tableDelegate.lock();
    std::string title = "Delete";
    if (dl)
        if (auto t = dl->titleForDeleteConfirmation(*this, *path)) title = *t;
    deleteButton_ = Button::create(ButtonType::Custom);
    deleteButton_->backgroundColor = Color::rgb(0xFF3B30);
    deleteButton_->setTitle(title);
    deleteButton_->setTitleFont(Font::system(17));
    // The width is the title's fitted width plus 30 points, and the button sits flush with the
    // cell's right edge at full height. For example, a 320-wide cell and a 50-point title give w =
    // 80, so the button spans x 240 to 320.
    float w = deleteButton_->sizeThatFits(Size{}).width + 30;
    Rect b = cell->bounds();
    deleteButton_->setFrame(Rect(b.maxX() - w, 0, w, b.size.height));
    deletePath_ = path;
    // The action captures a weak pointer, so the button never keeps the table alive. It also
    // captures a copy of the path, so the tap commits the swiped row even after deletePath_ is
    // cleared. The button is hidden before commitDelete runs.
    std::weak_ptr<View> weak = keep;
    IndexPath at = *path;
    deleteButton_->addAction(ControlEventTouchUpInside, [weak, at](Control&) {
        auto table = std::static_pointer_cast<TableView>(weak.lock());
        if (!table) return;
        table->hideDeleteConfirmation();
        if (auto d = table->dataSource.lock()) d->commitDelete(*table, at);
    });
    // The button is a subview of the cell, so it scrolls with the row; recycle takes it off when
    // that cell leaves view.
    cell->addSubview(deleteButton_);
}

void TableView::hideDeleteConfirmation() {
    if (deleteButton_) deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    deletePath_.reset();
}

TableView::~TableView() = default;

// Stores the delegate twice: in tableDelegate for table callbacks and in ScrollView's delegate for
// scroll callbacks.
void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& d) {
    tableDelegate = d;
    delegate = d;
}

// Before the first load, layout waits for reloadData. After it, the header's height shifts every
// section, so the layout and the visible cells are rebuilt at once.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (header_) header_->removeFromSuperview();
    header_ = std::move(v);
    if (header_) addSubview(header_);
    if (loaded_) {
        computeLayout();
        updateVisibleCells();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (footer_) footer_->removeFromSuperview();
    footer_ = std::move(v);
    if (footer_) addSubview(footer_);
    if (loaded_) {
        computeLayout();
        updateVisibleCells();
    }
}

// Kept at subview index 0, under every cell. updateVisibleCells later sizes it to the visible
// rect, so it stays fixed behind scrolling content.
void TableView::setBackgroundView(std::shared_ptr<View> v) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(v);
    if (background_) {
        background_->setFrame(bounds());
        insertSubview(background_, 0);
    }
}

// Counts come from the cached layout, not from the data source, so they change only when
// computeLayout runs. Out-of-range sections give 0.
int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[size_t(section)].rowY.size());
}

bool TableView::validPath(IndexPath p) const { return p.row >= 0 && p.row < numberOfRows(p.section); }

Rect TableView::rectForRow(IndexPath p) const {
    if (!validPath(p)) return Rect();
    auto& s = sections_[size_t(p.section)];
    return Rect(0, s.rowY[size_t(p.row)], bounds().size.width, s.rowHeight[size_t(p.row)]);
}

Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) return Rect();
    auto& s = sections_[size_t(section)];
    return Rect(0, s.headerY, bounds().size.width, s.headerHeight);
}

// Spans the header, the rows and the footer. A header at y 50, rows ending at 204 and a 10-point
// footer give y 50 and height 164. With no rows, the header's end is used instead.
Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return Rect();
    auto& s = sections_[size_t(section)];
    float end = s.headerY + s.headerHeight;
    if (!s.rowY.empty()) end = s.rowY.back() + s.rowHeight.back();
    return Rect(0, s.headerY, bounds().size.width, end + s.footerHeight - s.headerY);
}

// Takes content coordinates and scans rows in order. Points over headers, footers or the table
// header match no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < numberOfRows(s); ++r)
            if (rectForRow({s, r}).contains(p)) return IndexPath{s, r};
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto& [path, c] : visible_)
        if (c.get() == cell) return path;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath path) const {
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [path, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [path, c] : visible_) out.push_back(path);
    return out;
}

// Returns the most recently recycled cell for the identifier, with selection and highlight cleared
// before prepareForReuse; makeCell restores selection afterwards. A null result means the caller
// must build a new cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->prepareForReuse();
    return cell;
}

// A delete button on this cell is hidden first, so it does not come back on a reused cell. Cells
// with an empty identifier are removed and dropped.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (deleteButton_ && deleteButton_->superview() == cell.get()) hideDeleteConfirmation();
    cell->removeFromSuperview();
    if (cell->reuseIdentifier().empty()) return;
    auto& queue = reuse_[cell->reuseIdentifier()];
    if (queue.size() < kReuseQueueLimit) queue.push_back(cell);
}

// Walks all sections once, adding to y in order: the table header, then each section's header,
// rows and footer, then the table footer. For example, a 50-high table header and a titled section
// of three default rows give headerY 50, rows at 72, 116 and 160, and a content height of 204.
// Negative counts and heights become 0.
void TableView::computeLayout() {
    auto ds = dataSource.lock();
    auto dl = tableDelegate.lock();
    float width = bounds().size.width;
    float y = 0;
    if (header_) {
        header_->setFrame(Rect(0, 0, width, header_->frame().size.height));
        y = header_->frame().size.height;
    }
    // Header views are torn down and rebuilt on every pass, so views supplied by the delegate are
    // added again each time.
    for (auto& h : headerViews_) h->removeFromSuperview();
    headerViews_.clear();
    sections_.clear();
    int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    for (int s = 0; s < n; ++s) {
        Section sec;
        std::shared_ptr<View> hv = dl ? dl->viewForHeader(*this, s) : nullptr;
        std::optional<std::string> title = ds->titleForHeader(*this, s);
        std::optional<float> hh = dl ? dl->heightForHeader(*this, s) : std::nullopt;
        // A height from the delegate wins. Otherwise sectionHeaderHeight applies only when there
        // is a view or a title, so sections with neither take no space.
        sec.headerHeight = std::max(0.0f, hh ? *hh : ((hv || title) ? sectionHeaderHeight : 0));
        if (!hv && title) {
            auto label = std::make_shared<Label>();
            label->text = "  " + *title;
            label->font = Font::boldSystem(17);
            label->backgroundColor = Color::white(0.9f);
            hv = label;
        }
        sec.headerY = y;
        // A header of zero height gets no view.
        if (hv && sec.headerHeight > 0) {
            hv->setFrame(Rect(0, y, width, sec.headerHeight));
            headerViews_.push_back(hv);
        }
        y += sec.headerHeight;
        int rows = std::max(0, ds->numberOfRows(*this, s));
        for (int r = 0; r < rows; ++r) {
            std::optional<float> h = dl ? dl->heightForRow(*this, IndexPath{s, r}) : std::nullopt;
            float height = std::max(0.0f, h ? *h : rowHeight);
            sec.rowY.push_back(y);
            sec.rowHeight.push_back(height);
            y += height;
        }
        std::optional<float> fh = dl ? dl->heightForFooter(*this, s) : std::nullopt;
        sec.footerHeight = std::max(0.0f, fh ? *fh : sectionFooterHeight);
        y += sec.footerHeight;
        sections_.push_back(std::move(sec));
    }
    if (footer_) {
        footer_->setFrame(Rect(0, y, width, footer_->frame().size.height));
        y += footer_->frame().size.height;
    }
    setContentSize(Size{width, y});
    // Added last, so header views sit above the cells, which are inserted at low indexes.
    for (auto& h : headerViews_) addSubview(h);
}

// Cells go in at index 1 when a background holds index 0, and at index 0 otherwise. Selection is
// set again from selected_, because reused cells come back deselected.
std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath path) {
    auto ds = dataSource.lock();
    std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRow(*this, path) : nullptr;
    if (!cell) cell = TableViewCell::create();  // a data source that gives nothing gets an empty row
    cell->setFrame(rectForRow(path));
    cell->setSelected(selected_ && *selected_ == path);
    insertSubview(cell, background_ ? 1 : 0);
    // The cell is laid out before willDisplayCell, so the delegate sees its final frames.
    cell->layoutIfNeeded();
    if (auto dl = tableDelegate.lock()) dl->willDisplayCell(*this, *cell, path);
    return cell;
}

// updating_ blocks re-entry, because makeCell's layout and willDisplayCell can lead back here
// through layoutSubviews or offsetChanged while visible_ is being walked.
void TableView::updateVisibleCells() {
    if (updating_) return;
    updating_ = true;
    auto keep = weak_from_this().lock();
    Rect visible(contentOffset(), bounds().size);
    std::vector<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < numberOfRows(s); ++r) {
            Rect f = rectForRow({s, r});
            // A row is wanted when it has height and overlaps the visible rect. With offset y 100
            // and height 100, rows at 72–116 and 160–204 both count, but a row ending exactly at
            // 100 does not.
            if (f.size.height > 0 && f.minY() < visible.maxY() && f.maxY() > visible.minY()) wanted.push_back({s, r});
        }
    // Cells leaving view are erased from visible_ before recycle. Cells that stay get their frames
    // refreshed, since computeLayout may have moved their rows.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            auto cell = it->second;
            it = visible_.erase(it);
            recycle(cell);
        } else {
            it->second->setFrame(rectForRow(it->first));
            ++it;
        }
    }
    for (auto& p : wanted)
        if (!visible_.count(p)) visible_[p] = makeCell(p);
    if (background_) background_->setFrame(visible);
    updating_ = false;
}

// Every live cell goes back to the queues, and the selection and any pending touch are forgotten,
// because old paths may no longer exist.
void TableView::reloadData() {
    auto keep = weak_from_this().lock();
    hideDeleteConfirmation();
    for (auto& [p, c] : visible_) recycle(c);
    visible_.clear();
    selected_.reset();
    touched_.reset();
    loaded_ = true;
    computeLayout();
    updateVisibleCells();
}

// Before the first load this becomes a full reload. Otherwise the layout is recomputed and the
// listed live cells are recycled, so updateVisibleCells asks for fresh cells; listed paths that
// are not in view are skipped.
void TableView::reloadRows(const std::vector<IndexPath>& paths) {
    if (!loaded_) return reloadData();
    computeLayout();
    for (auto& p : paths) {
        auto it = visible_.find(p);
        if (it == visible_.end()) continue;
        auto cell = it->second;
        visible_.erase(it);
        recycle(cell);
    }
    updateVisibleCells();
}

// Reloads only the section's rows that have cells, though the whole layout is still recomputed.
void TableView::reloadSection(int section) {
    std::vector<IndexPath> paths;
    for (auto& [p, c] : visible_)
        if (p.section == section) paths.push_back(p);
    reloadRows(paths);
}

void TableView::layoutSubviews() {
    if (!loaded_) return reloadData();
    updateVisibleCells();
}

void TableView::offsetChanged() {
    if (loaded_) updateVisibleCells();
}

// Any previous selection is cleared first, and a null or invalid path leaves nothing selected. No
// delegate callbacks are made here.
void TableView::selectRow(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position) {
    if (selected_)
        if (auto c = cellForRow(*selected_)) c->setSelected(false, animated);
    selected_.reset();
    if (!path || !validPath(*path)) return;
    selected_ = path;
    if (auto c = cellForRow(*path)) c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRow(*path, position, animated);
}

void TableView::deselectRow(IndexPath path, bool animated) {
    if (auto c = cellForRow(path)) c->setSelected(false, animated);
    if (selected_ && *selected_ == path) selected_.reset();
}

// The offset is clamped to the scroll range. For a row at 400–444 in a 300-high view, Top asks for
// y 400, Middle for 272 and Bottom for 144. None only scrolls as far as needed.
void TableView::scrollToRow(IndexPath path, TableViewScrollPosition position, bool animated) {
    Rect r = rectForRow(path);
    if (!validPath(path)) return;
    float h = bounds().size.height;
    Point p = contentOffset();
    switch (position) {
        case TableViewScrollPosition::Top: p.y = r.minY(); break;
        case TableViewScrollPosition::Middle: p.y = r.midY() - h / 2; break;
        case TableViewScrollPosition::Bottom: p.y = r.maxY() - h; break;
        case TableViewScrollPosition::None: return scrollRectToVisible(r, animated);
    }
    p.y = std::clamp(p.y, minimumOffset().y, maximumOffset().y);
    setContentOffset(p, animated);
}

void TableView::touchesBegan(const TouchSet& touches) {
    // A touch elsewhere while a delete button shows only puts the row back.
    if (deletePath_) {
        hideDeleteConfirmation();
        return;
    }
    // Only the first touch counts. Its row is remembered and that row's cell stays highlighted
    // until the touch ends or is cancelled.
    if (!allowsSelection || touches.empty()) return;
    touched_ = indexPathForRowAtPoint(touches.front().locationIn(this));
    if (touched_)
        if (auto c = cellForRow(*touched_)) c->setHighlighted(true);
}

// Selects only when the touch lifts over the same row where it began. The delegate may redirect or
// refuse the selection through willSelectRow. The old row is deselected and reported before the
// new row is selected and reported, since selectRow alone would not tell the delegate about the
// deselection.
void TableView::touchesEnded(const TouchSet& touches) {
    if (!touched_ || touches.empty()) return;
    IndexPath path = *touched_;
    touched_.reset();
    auto keep = weak_from_this().lock();
    if (auto c = cellForRow(path)) c->setHighlighted(false);
    auto under = indexPathForRowAtPoint(touches.front().locationIn(this));
    if (!under || !(*under == path)) return;
    auto dl = tableDelegate.lock();
    std::optional<IndexPath> target = dl ? dl->willSelectRow(*this, path) : std::optional<IndexPath>(path);
    if (!target || !validPath(*target)) return;
    if (selected_ && !(*selected_ == *target)) {
        IndexPath old = *selected_;
        deselectRow(old, false);
        if (dl) dl->didDeselectRow(*this, old);
    }
    selectRow(*target, false, TableViewScrollPosition::None);
    if (dl) dl->didSelectRow(*this, *target);
}

void TableView::touchesCancelled(const TouchSet&) {
    if (touched_)
        if (auto c = cellForRow(*touched_)) c->setHighlighted(false);
    touched_.reset();
}

}  // namespace kit
