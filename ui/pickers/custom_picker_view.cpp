/*
 * Drives a picker made of two tables: the main table lists the data source's main rows, and when
 * the source reports two or more components the sub table lists the sub rows of the shown main
 * row, which can be split into letter sections with an index bar laid over the tables. Each table
 * has its own TableAdapter, which sends counts, cells, headers, taps and scroll ends back to the
 * picker, so all state lives in the picker. Two index pairs are kept: the internal (shown) main
 * and sub rows, and the default (committed) ones, which are used to scroll back and to decide
 * which rows get orange text. reloadAllComponents must run after the data source is set. Taps go
 * through tapped, which updates the indices, reloads the sub table and only then tells the
 * delegate.
 */
#include "ui/pickers/custom_picker_view.h"

#include <algorithm>
#include <cmath>

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Both colours fall back to fixed values when the context has no skin loaded.
kit::Color filterViewBgColor() {
    return Context::current().skin().get() ? Context::current().skin()->filterViewBgColor() : kit::Color::rgb(0xEEEEEE);
}
kit::Color filterCellViewBgColor() {
    return Context::current().skin().get() ? Context::current().skin()->filterCellViewBgColor() : kit::Color::rgb(0xFFAD0E);
}

// The 100 height is only a start; autoResizeAndLayout sets the real frames before any data is
// shown.
std::shared_ptr<kit::TableView> makeTable(float width) {
    auto table = kit::make<kit::TableView>(kit::Rect(0, 0, width, 100));
    table->showsVerticalScrollIndicator = false;
    table->backgroundColor = kit::Color::clear();
    return table;
}

}  // namespace

// Serves one of the picker's two tables; lives and dies with the picker.
class CustomPickerView::TableAdapter : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // Component 0 serves the main table and 1 the sub table; only the sub adapter can switch to
    // grouped sections.
    TableAdapter(CustomPickerView& picker, int component) : picker_(picker), component_(component) {}

    // Grouping applies only to the sub table, and only while decideGrouping has turned it on for
    // the shown main row.
    bool grouped() const { return component_ == 1 && picker_.shouldShowGroupedTable_; }
    int numberOfSections(kit::TableView&) override { return grouped() ? picker_.sections_.numberOfSections() : 1; }
    // When grouped, each letter section reports its own size; otherwise one section holds every
    // row of the component.
    int numberOfRows(kit::TableView&, int section) override {
        return grouped() ? int(picker_.sections_.section(section).size()) : picker_.rowCount(component_);
    }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        return picker_.cellFor(component_, path);
    }
    // A section for which LetterSections gives no header letter gets a zero-height header, so no
    // empty bar shows.
    std::optional<float> heightForHeader(kit::TableView&, int section) override {
        return grouped() && picker_.sections_.headerLetter(section) ? kSectionHeaderHeight : 0.0f;
    }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int section) override {
        return grouped() ? picker_.headerFor(section) : nullptr;
    }
    // The table's own highlight is cleared at once because cellFor draws the chosen look from the
    // picker's indices. reportCell is true here, so a sub-row tap also reports its title.
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override {
        table.deselectRow(path, false);
        picker_.tapped(component_, path, true);
    }
    void scrollViewDidScroll(kit::ScrollView& scrollView) override {
        if (auto d = picker_.delegate.lock()) d->needScrollEvent(scrollView);
    }
    // A drag that keeps gliding is handled when deceleration ends instead, so scrollEnded runs
    // once per gesture either way.
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override {
        if (!willDecelerate) picker_.scrollEnded(static_cast<kit::TableView&>(scrollView));
    }
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override {
        picker_.scrollEnded(static_cast<kit::TableView&>(scrollView));
    }

private:
    CustomPickerView& picker_;
    int component_;
};

CustomPickerView::CustomPickerView(const kit::Rect& frame) : kit::View(frame) { initMember(); }

CustomPickerView::~CustomPickerView() = default;

// Marks no row as shown yet (-1) and wires each table to its adapter as both data source and
// delegate. The adapters are held in members so they live as long as the picker.
void CustomPickerView::initMember() {
    internalMainIndex_ = -1;
    internalSubIndex_ = -1;
    float width = Context::current().screenWidth();
    mainTable_ = makeTable(width);
    subTable_ = makeTable(width);
    mainAdapter_ = std::make_shared<TableAdapter>(*this, 0);
    subAdapter_ = std::make_shared<TableAdapter>(*this, 1);
    mainTable_->dataSource = mainAdapter_;
    mainTable_->setDelegate(mainAdapter_);
    subTable_->dataSource = subAdapter_;
    subTable_->setDelegate(subAdapter_);
    mainTable_->setBackgroundView(kit::make<kit::View>());
    mainTable_->separatorInset = {};
    AuxiliaryFunc::setExtraCellLineHidden(mainTable_.get());
    subTable_->separatorColor = kit::Color::clear();
    backgroundColor = filterViewBgColor();
}

// Returns 0 without a data source and clamps negative counts from the source to 0. For the sub
// table, a grouped list gives the total over all sections (sections of 1, 3 and 2 give 6);
// otherwise it gives the source's count under the shown main row, or 0 while no main row is shown
// (-1).
int CustomPickerView::rowCount(int component) const {
    auto ds = dataSource.lock();
    if (!ds) return 0;
    if (component == 0) return std::max(0, ds->getNumberOfRowsMainComponent());
    if (shouldShowGroupedTable_) {
        int n = 0;
        for (int s = 0; s < sections_.numberOfSections(); ++s) n += int(sections_.section(s).size());
        return n;
    }
    return internalMainIndex_ >= 0 ? std::max(0, ds->getNumberOfRowsSubComponentWithMainIndex(internalMainIndex_)) : 0;
}

// The delegate may give a height per component; with no delegate or no answer, kDefaultRowHeight
// (45) is used.
float CustomPickerView::rowHeight(int component) const {
    auto d = delegate.lock();
    // The delegate call takes a non-const picker, so constness is cast away for it.
    auto self = const_cast<CustomPickerView*>(this);
    std::optional<float> h = d ? d->customPickerViewRowHeightForComponent(*self, component) : std::nullopt;
    return h ? *h : kDefaultRowHeight;
}

// Grouping is on only when a data source exists and the delegate's grouped main row equals the
// shown main row, for example grouped row 2 while row 2 is shown. A -1 answer or a missing
// delegate turns it off, which hides the index bar and empties the sections so no stale letters
// are served.
void CustomPickerView::decideGrouping() {
    auto d = delegate.lock();
    auto ds = dataSource.lock();
    int groupedMain = d ? d->mainIndexOfNeedGroupedSubTable() : -1;
    shouldShowGroupedTable_ = ds && groupedMain >= 0 && groupedMain == internalMainIndex_;
    if (!shouldShowGroupedTable_) {
        if (indexView_) indexView_->hidden = true;
        sections_ = LetterSections();
        return;
    }
    // d cannot be null here, because a missing delegate gives -1 and grouping stays off. The
    // sections are rebuilt from every sub title of the shown main row, plus the delegate's
    // optional top entry.
    sections_ = LetterSections(ds->getSubArrayWithMainIndex(internalMainIndex_), d->addUngroupedItemOnGroupedSubTableTop());
    showIndexBar();
}

// The index bar is made once and reused; its frame and titles are refreshed on every call.
void CustomPickerView::showIndexBar() {
    if (!indexView_) {
        indexView_ = kit::make<kit::SectionIndexView>(bounds());
        indexView_->backgroundColor = kit::Color::clear();
        // The pick handler holds the picker weakly, so the bar the picker owns does not keep the
        // picker alive; a pick that comes after the picker is gone is ignored.
        std::weak_ptr<View> weak = weak_from_this();
        indexView_->onPick = [weak](int, const std::string& letter) {
            if (auto self = std::static_pointer_cast<CustomPickerView>(weak.lock())) self->indexPicked(letter);
        };
    }
    indexView_->setFrame(bounds());
    indexView_->setTitles(sections_.indexTitles());
    indexView_->hidden = false;
    addSubview(indexView_);  // on top of the tables
}

// Counts each index pick, then scrolls the picked letter's section to the top of the sub table. An
// unknown letter (negative section) or an empty section scrolls nothing.
void CustomPickerView::indexPicked(const std::string& letter) {
    ++indexViewClickNum;
    int section = sections_.sectionForLetter(letter);
    if (section >= 0 && subTable_->numberOfRows(section) > 0)
        subTable_->scrollToRow({section, 0}, kit::TableViewScrollPosition::Top, false);
}

// Row heights are read first because auto-resize needs them. With auto-resize the height becomes
// the taller of the two tables' content, capped by maxHeight_: 4 main rows and 7 sub rows at 45
// give max(180, 315) = 315, then min(315, maxHeight_).
void CustomPickerView::autoResizeAndLayout() {
    rowHeights_ = {rowHeight(0), rowHeight(1)};
    kit::Rect f = frame();
    if (autoResize_) {
        float h = rowCount(0) * rowHeights_[0];
        if (numberOfComponents_ >= 2) h = std::max(h, rowCount(1) * rowHeights_[1]);
        f.size.height = std::min(h, maxHeight_);
        setFrame(f);
    }
    // Table sizes come from the possibly resized frame, not from the frame before the resize.
    float w = f.size.width, h = f.size.height;
    auto d = delegate.lock();
    std::optional<float> w0 = d ? d->customPickerViewWidthForComponent(*this, 0) : std::nullopt;
    // With one component the main table takes the delegate's width or the whole width. With two,
    // the main table takes the delegate's width or the rounded share: a width of 375 gives
    // round(174.6) = 175, and the sub table then fills the remaining 200 from that edge unless the
    // delegate gives its own width.
    if (numberOfComponents_ == 1) {
        mainTable_->setFrame(kit::Rect(0, 0, w0 ? *w0 : w, h));
    } else if (numberOfComponents_ >= 2) {
        float mainWidth = w0 ? *w0 : std::round(w * kMainWidthShare);
        std::optional<float> w1 = d ? d->customPickerViewWidthForComponent(*this, 1) : std::nullopt;
        mainTable_->setFrame(kit::Rect(0, 0, mainWidth, h));
        subTable_->setFrame(kit::Rect(mainWidth, 0, w1 ? *w1 : w - mainWidth, h));
    }
    mainTable_->rowHeight = rowHeights_[0];
    subTable_->rowHeight = rowHeights_[1];
    if (indexView_ && !indexView_->hidden) indexView_->setFrame(bounds());
}

// Scrolls only when the row exists in section 0, so a default of -1 or one past the end is
// ignored.
void CustomPickerView::bringRowIntoView(kit::TableView& table, int row) {
    if (row >= 0 && row < table.numberOfRows(0))
        table.scrollToRow({0, row}, kit::TableViewScrollPosition::None, false);
}

// keep holds the picker alive through the data-source and table callbacks this reload triggers.
// Both tables are detached and then re-inserted only for the components the source reports, so
// with 0 components neither table is shown.
void CustomPickerView::reloadAllComponents() {
    auto keep = shared_from_this();
    if (indexView_) indexView_->hidden = true;
    auto ds = dataSource.lock();
    numberOfComponents_ = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
    mainTable_->removeFromSuperview();
    subTable_->removeFromSuperview();
    if (numberOfComponents_ >= 2) decideGrouping();
    else shouldShowGroupedTable_ = false;
    // Frames first, so that the tables build cells for the rows they really show.
    autoResizeAndLayout();
    if (numberOfComponents_ >= 1) {
        mainTable_->reloadData();
        bringRowIntoView(*mainTable_, defaultMainSelectIndex_);
        insertSubview(mainTable_, 0);
    }
    if (numberOfComponents_ >= 2) {
        insertSubview(subTable_, 1);
        subTable_->reloadData();
        bringRowIntoView(*subTable_, defaultSubSelectIndex_);
    }
}

// Components the picker lacks are ignored. For the sub component, grouping is decided again first
// because the shown main row may have changed. The sub table then returns to the committed sub row
// only when the shown main row is the committed one; otherwise it goes back to its top.
void CustomPickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents_) return;
    auto keep = shared_from_this();
    if (component == 0) {
        autoResizeAndLayout();
        mainTable_->reloadData();
        bringRowIntoView(*mainTable_, defaultMainSelectIndex_);
        return;
    }
    decideGrouping();
    autoResizeAndLayout();
    subTable_->reloadData();
    if (internalMainIndex_ == defaultMainSelectIndex_)
        bringRowIntoView(*subTable_, defaultSubSelectIndex_);
    else
        subTable_->setContentOffset({0, subTable_->minimumOffset().y});
}

// Sets the committed and shown index together; for example, selectRow(3, 0) makes both main
// indices 3. Setting a sub row also clears the shown section.
void CustomPickerView::selectRow(int row, int component, bool) {
    if (component < 0 || component >= numberOfComponents_) return;
    if (component == 0) {
        defaultMainSelectIndex_ = internalMainIndex_ = row;
    } else {
        defaultSubSelectIndex_ = internalSubIndex_ = row;
        internalSubSection_ = -1;
    }
}

// Builds a fresh 14-point cell that uses the skin's touch colour as its selected background. On a
// main row, the shown row gets the filter background and the others white; in mode 1 the committed
// row also gets orange text, and with left images on, the image is looked up by the row's title.
std::shared_ptr<kit::TableViewCell> CustomPickerView::cellFor(int component, kit::IndexPath path) {
    auto ds = dataSource.lock();
    auto d = delegate.lock();
    // Every cell is made anew: rows change look with the shown and committed rows.
    auto cell = kit::TableViewCell::create();
    kit::Label& text = *cell->textLabel();
    text.font = kit::Font::system(14);
    auto touched = kit::make<kit::View>();
    touched->backgroundColor = filterCellViewBgColor();
    cell->setSelectedBackgroundView(touched);
    if (d && d->textShouldAlignmentCenter()) text.textAlignment = kit::TextAlignment::Center;
    if (component == 0) {
        int row = path.row;
        // A missing source or title shows an empty row instead of failing.
        std::string title = ds ? ds->getMainTitleForRow(row, 0).value_or("") : "";
        text.text = title;
        cell->backgroundColor = row == internalMainIndex_ ? filterViewBgColor() : kit::Color::whiteColor();
        if (ds && ds->shouldShowAccessoryDisclosureIndicatorForRow(row))
            ViewHelper::setAccessoryView(*cell);
        if (customPickerViewMode_ == 1 && row == defaultMainSelectIndex_) text.textColor = kit::Color::orange();
        if (shouldShowLeftImage_) cell->imageView()->image = Context::current().image(title);
        return cell;
    }
    // Every sub row uses the filter background. A sub row counts as shown when its row matches,
    // and in a grouped list its section must match too, since grouped rows are counted within
    // sections. It turns orange only while the shown main row is the committed one, so a main row
    // the user is only browsing shows no orange sub row.
    cell->backgroundColor = filterViewBgColor();
    bool shownRow = path.row == internalSubIndex_;
    if (shouldShowGroupedTable_) {
        const std::string* item = sections_.item(path.section, path.row);
        text.text = item ? *item : "";
        text.textColor = kit::Color::black();
        shownRow = shownRow && path.section == internalSubSection_;
    } else {
        text.text = ds ? ds->getSubTitleWithMainIndex(internalMainIndex_, path.row).value_or("") : "";
    }
    if (shownRow && internalMainIndex_ == defaultMainSelectIndex_) text.textColor = kit::Color::orange();
    return cell;
}

// Builds a grey bar of kSectionHeaderHeight, as wide as the sub table, with the section's letter
// 10 from the left. A section without a letter gets no header view.
std::shared_ptr<kit::View> CustomPickerView::headerFor(int section) {
    auto letter = sections_.headerLetter(section);
    if (!letter) return nullptr;
    kit::Color grey = ViewHelper::getUIColorOfRGBColor(kSectionHeaderColor);
    auto header = kit::make<kit::View>(kit::Rect(0, 0, subTable_->bounds().size.width, kSectionHeaderHeight));
    header->backgroundColor = grey;
    auto label = kit::make<kit::Label>(kit::Rect(10, 0, 90, 16));
    label->text = std::string(1, *letter);
    label->textColor = kit::Color::black();
    label->font = kit::Font::system(12);
    label->backgroundColor = grey;
    header->addSubview(label);
    return header;
}

// The table itself tells which component it is; section 0 is passed, which suits the flat lists.
// reportCell false skips customPickerViewDidSelectedTableCell.
void CustomPickerView::didSelectRow(int row, kit::TableView& tableView) {
    tapped(component(tableView), {0, row}, false);
}

// A main tap makes the row the shown one. With a sub list, mode 1 also commits the row and resets
// the sub row to 0. Other modes bring back the committed sub row when the user returns to the
// committed main row, and show row 0 otherwise: with committed main 2 and sub 5, tapping main 1
// shows sub 0, and tapping main 2 again shows sub 5.
void CustomPickerView::tapped(int comp, kit::IndexPath path, bool reportCell) {
    // A delegate may close the picker's panel and drop it while it hears of the choice.
    auto keep = shared_from_this();
    auto d = delegate.lock();
    int row = path.row;
    if (comp == 0) {
        internalMainIndex_ = row;
        if (numberOfComponents_ >= 2) {
            if (customPickerViewMode_ == 1) {
                defaultMainSelectIndex_ = row;
                defaultSubSelectIndex_ = internalSubIndex_ = 0;
            } else {
                internalSubIndex_ = row == defaultMainSelectIndex_ ? defaultSubSelectIndex_ : 0;
            }
            internalSubSection_ = -1;
            reloadComponent(1);
        }
        // With auto-scroll the tapped row moves to the top at row times height, so row 3 at 45
        // goes to offset 135. The main table is redrawn for its new highlight before the delegate
        // hears of the tap.
        if (autoScrollToDisplayWholeCell_) mainTable_->setContentOffset({0, row * rowHeights_[0]}, true);
        mainTable_->reloadData();
        if (d) d->customPickerViewSelectMainIndex(*this, internalMainIndex_);
        return;
    }
    // A sub tap records the section only in a grouped list. Mode 1 also commits the sub row and
    // redraws, so the orange text follows the tap.
    internalSubIndex_ = row;
    internalSubSection_ = shouldShowGroupedTable_ ? path.section : -1;
    if (customPickerViewMode_ == 1) {
        defaultSubSelectIndex_ = row;
        subTable_->reloadData();
    }
    // The reported text comes from the letter sections when grouped, or else from the source's sub
    // title; a missing one is reported as empty.
    if (reportCell && d) {
        std::string item;
        if (shouldShowGroupedTable_) {
            if (const std::string* grouped = sections_.item(path.section, row)) item = *grouped;
        } else if (auto ds = dataSource.lock()) {
            item = ds->getSubTitleWithMainIndex(internalMainIndex_, row).value_or("");
        }
        d->customPickerViewDidSelectedTableCell(*this, item);
    }
    if (autoScrollToDisplayWholeCell_) subTable_->setContentOffset({0, row * rowHeights_[1]}, true);
    if (d) d->customPickerViewSelectSubIndexWithMainIndex(*this, internalSubIndex_, internalMainIndex_);
}

// When auto-scroll is on, a finished scroll snaps to the nearest whole row: offset 100 at height
// 45 rounds to row 2, scrolls to 90, and selects row 2 the way a tap does but without the cell
// report. A zero height, or a row outside the component's count, leaves the table as it is.
void CustomPickerView::scrollEnded(kit::TableView& table) {
    if (!autoScrollToDisplayWholeCell_) return;
    int comp = component(table);
    float h = rowHeights_[size_t(comp)];
    if (h <= 0) return;
    int c = int(std::lround(table.contentOffset().y / h));
    if (c < 0 || c >= rowCount(comp)) return;
    if (comp == 0) internalMainIndex_ = c;
    else internalSubIndex_ = c;
    table.setContentOffset({0, c * h}, true);
    didSelectRow(c, table);
}

// The insets are stored for the getter and applied to both tables alike.
void CustomPickerView::setSubViewContentInSet(kit::EdgeInsets insets) {
    subViewContentInSet_ = insets;
    mainTable_->setContentInset(insets);
    subTable_->setContentInset(insets);
}

void CustomPickerView::setMainViewBackgroundColor(const kit::Color& color) { mainTable_->backgroundColor = color; }

void CustomPickerView::setMainTableViewSeparatorColor(const kit::Color& color) { mainTable_->separatorColor = color; }

// Both tables get the same border colour and width.
void CustomPickerView::setTableLayerBorderColor(const kit::Color& color, float width) {
    for (auto* table : {mainTable_.get(), subTable_.get()}) {
        table->layer.borderColor = color;
        table->layer.borderWidth = width;
    }
}
