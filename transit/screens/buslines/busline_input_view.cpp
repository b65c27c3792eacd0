/*
 * Shows the list under the search field: the bus-line history while the text is empty, and
 * suggestions once something is typed. busLineTableDataSource_ points at either the history list
 * or the suggestWord_ list, and showsHistory tells the two apart by pointer. When the position is
 * known at creation, a row of two nearby-search buttons sits above the table. A tapped row sends
 * its bare word to the delegate, the fill-in button copies the word into the field without
 * searching, and the last history row asks to clear all history.
 */
#include "transit/screens/buslines/busline_input_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/stores/history_word_array.h"
#include "search/stores/suggest_word.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "ui/inputs/fill_in_button.h"

namespace {

// Uses the same positive-coordinates test as the controller's nearby search.
bool positionKnown() {
    Context& c = Context::current();
    if (!c.locationManager()) return false;
    const MapPoint here = c.locationManager()->location();
    return here.x > 0 && here.y > 0;
}

// Null when the context has no history store; a null list shows no rows.
std::shared_ptr<BuslineInputView::WordList> busLineHistory() {
    Context& c = Context::current();
    return c.historyWord() ? c.historyWord()->getHistoryWordWithType(HistoryWordArray::kBusLine) : nullptr;
}

// In suggestion mode the first this many rows are history words; with no suggest store the count
// is 0.
int historyWordCount() {
    Context& c = Context::current();
    return c.suggestWord() ? c.suggestWord()->historyWordCount() : 0;
}

}  // namespace

// The delegate is held weakly, and the city argument is not used.
std::shared_ptr<BuslineInputView> BuslineInputView::initWithFrame(const kit::Rect& frame,
                                                                  std::weak_ptr<BuslineInputViewDelegate> delegate,
                                                                  int) {
    auto view = std::make_shared<BuslineInputView>(Token{}, frame);
    view->delegate_ = std::move(delegate);
    // The buttons and the table's place are settled once, by the position known now.
    const bool withButtons = positionKnown();
    view->addBuslineTableView(withButtons);
    if (withButtons) view->addTopButtonsView();
    return view;
}

std::shared_ptr<BuslineInputView> BuslineInputView::self() {
    return std::static_pointer_cast<BuslineInputView>(shared_from_this());
}

// The first button is lines nearby and the second stops nearby, both with the same background
// images.
std::vector<std::shared_ptr<ButtonProperty>> BuslineInputView::bottomButtonPropertyArray() {
    return {ButtonProperty::buttonPropertyWithTitle(Context::current().text("localBusline"), "fuJinXianLuImage",
                                                    "selectPointBgButtonImage", "selectPointBgButtonPressedImage"),
            ButtonProperty::buttonPropertyWithTitle(Context::current().text("localBusstop"), "fuJinZhanDianImage",
                                                    "selectPointBgButtonImage", "selectPointBgButtonPressedImage")};
}

void BuslineInputView::addTopButtonsView() {
    const kit::Rect bar(0, 0, Context::current().screenWidth(), kTopBarHeight);
    auto shadow = std::make_shared<ShadowView>(bar, 1);
    if (auto* skin = Context::current().skin().get()) shadow->backgroundColor = skin->bgColor();
    topButtons_ = ButtonsView::create(bar, delegate_, bottomButtonPropertyArray(), kit::Color::black());
    shadow->addSubview(topButtons_);
    addSubview(shadow);
}

void BuslineInputView::addBuslineTableView(bool withButtons) {
    const float width = Context::current().screenWidth(), height = Context::current().screenHeight();
    // With buttons the table starts under the bar and is screen height minus 90 plus 2 tall, for
    // example 568 gives 480; without buttons it starts at 0 and is 568 - 45 + 2 = 525.
    const kit::Rect frame = withButtons ? kit::Rect(0, kTopBarHeight, width, height - 90 + 2)
                                        : kit::Rect(0, 0, width, height - 45 + 2);
    busLineTable_ = std::make_shared<kit::TableView>(frame);
    busLineTable_->backgroundColor = kit::Color::whiteColor();
    if (Context::current().iosVersion() >= 7) busLineTable_->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
    // This view is both the table's data source and its delegate.
    busLineTable_->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self());
    busLineTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self()));
    addSubview(busLineTable_);
}

void BuslineInputView::scrollBuslineTableViewToTop() {
    if (busLineTable_) busLineTable_->setContentOffset({0, 0}, false);
}

bool BuslineInputView::showsHistory() const {
    // Compares pointers: any list other than suggestWord_ counts as history.
    return busLineTableDataSource_ && busLineTableDataSource_ != suggestWord_;
}

void BuslineInputView::setBuslineTableDataSourceWithText(const std::string& text) {
    auto history = busLineHistory();
    // Empty text shows the history list, which may be null and then gives zero rows.
    if (text.empty()) {
        busLineTableDataSource_ = history;
    } else {
        Context& c = Context::current();
        // Suggestions need both a history list and a suggest store; otherwise the suggestion list
        // is emptied, so a non-empty text shows no rows.
        if (history && c.suggestWord()) {
            const int city = c.mapEngine() ? c.mapEngine()->getCurrentCityId() : 0;
            c.suggestWord()->getSuggestWordWithKey(&text, suggestWord_.get(), 0, history.get(), city);
        } else {
            suggestWord_->clear();
        }
        busLineTableDataSource_ = suggestWord_;
    }
    if (busLineTable_) busLineTable_->reloadData();
}

bool BuslineInputView::validRow(int row) const {
    return busLineTableDataSource_ && row >= 0 && row < static_cast<int>(busLineTableDataSource_->size());
}

// In history mode every row is a history word; in suggestion mode only the rows below
// historyWordCount are, so with a count of 2, rows 0 and 1 are history and row 2 is a suggestion.
bool BuslineInputView::isHistoryWordWithRow(int row) const {
    if (showsHistory()) return true;
    return row < historyWordCount();
}

// Only history words can carry an address, and such rows use the taller height.
bool BuslineInputView::isCellWithAddress(int row) const {
    return validRow(row) && isHistoryWordWithRow(row) &&
           HistoryWordItem::hasAddress((*busLineTableDataSource_)[static_cast<size_t>(row)]);
}

// The caller must pass a valid row. A history entry is split and its first part returned, falling
// back to the whole entry if the split yields nothing.
std::string BuslineInputView::wordOfRow(int row) const {
    const std::string& entry = (*busLineTableDataSource_)[static_cast<size_t>(row)];
    if (!isHistoryWordWithRow(row)) return entry;
    auto parts = HistoryWordItem::getWordAndAddress(entry);
    return parts.empty() ? entry : parts.front();
}

int BuslineInputView::numberOfRows(kit::TableView&, int) {
    return busLineTableDataSource_ ? static_cast<int>(busLineTableDataSource_->size()) : 0;
}

std::optional<float> BuslineInputView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return isCellWithAddress(path.row) ? kAddressRowHeight : kRowHeight;
}

std::shared_ptr<kit::TableViewCell> BuslineInputView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    if (!validRow(path.row)) return cell;
    auto* skin = Context::current().skin().get();
    const int row = path.row;
    const std::string& entry = (*busLineTableDataSource_)[static_cast<size_t>(row)];
    // The last history row is the clear-history row, styled on its own with no fill-in button or
    // icon.
    if (showsHistory() && row == static_cast<int>(busLineTableDataSource_->size()) - 1) {
        fill_in_button::styleClearHistoryRow(*cell, entry, 13);
        return cell;
    }
    const float width = Context::current().screenWidth();
    const bool withAddress = isCellWithAddress(row);
    const float rowHeight = withAddress ? kAddressRowHeight : kRowHeight;

    auto selected = std::make_shared<kit::View>();
    if (skin) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);

    // The fill-in button gets the row, and inputButtonClicked treats the button's tag as that row;
    // the returned width is subtracted from the label's room.
    const float fillWidth = fill_in_button::add(*cell, width, rowHeight, row, self(), &BuslineInputView::inputButtonClicked);

    std::string word = entry, address;
    if (isHistoryWordWithRow(row)) {
        auto parts = HistoryWordItem::getWordAndAddress(entry);
        if (!parts.empty()) word = parts[0];
        if (withAddress && parts.size() > 1) address = parts[1];
    }
    auto field = textField_.lock();
    const std::string typed = field ? field->text() : std::string();
    // The label is built from the word together with the text typed so far.
    auto label = fill_in_button::typedWordLabel(word, typed, kit::Font::system(13));
    const float x = Context::current().iosVersion() >= 7 ? 40 : 35;
    const float t = label->sizeThatFits({0, 0}).height;
    // With an address, the word, a 2-point gap and the 15-point address line are centred together;
    // for example, rowHeight 50 and t 16 give (50 - 16 - 15 - 2) / 2 = 8.5.
    const float y = withAddress ? (rowHeight - t - 15 - 2) / 2 : (rowHeight - t) / 2 + 0.5f;
    // Leaves an 8-point margin on each side of the label, plus the left inset x and the fill-in
    // button.
    const float labelWidth = width - 8 - x - fillWidth - 8;
    label->setFrame(kit::Rect(x, y, labelWidth, t));
    cell->contentView()->addSubview(label);

    if (withAddress) {
        auto addressLabel = std::make_shared<kit::Label>(kit::Rect(x, y + t + 2, labelWidth, 15));
        addressLabel->font = kit::Font::system(12);
        addressLabel->textColor = kit::Color::gray();
        addressLabel->lineBreakMode = kit::LineBreakMode::TruncateTail;
        addressLabel->backgroundColor = kit::Color::clear();
        addressLabel->text = address;
        cell->contentView()->addSubview(addressLabel);
    }
    // The icon marks whether the row is a history word or a suggestion.
    cell->imageView()->image = Context::current().image(isHistoryWordWithRow(row) ? "hisWordIconImage" : "suggestWordIconImage");
    return cell;
}

void BuslineInputView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The highlight is cleared at once, before the row is acted on.
    table.deselectRow(path, false);
    selectBusLineTableRowAtIndexPath(path);
}

void BuslineInputView::selectBusLineTableRowAtIndexPath(kit::IndexPath path) {
    const int row = path.row;
    if (!validRow(row)) return;
    const std::string entry = (*busLineTableDataSource_)[static_cast<size_t>(row)];
    // In history mode the last row opens a confirm alert instead of searching.
    if (showsHistory()) {
        if (row == static_cast<int>(busLineTableDataSource_->size()) - 1) {
            Context::current().addRecord("TSF");
            const std::string cancel = Context::current().text("cancel");
            deleteBuslineHistoryAlert_ =
                kit::AlertView::create("", Context::current().text("deleteAllHistory"), self(), &cancel, {Context::current().text("ok")});
            AuxiliaryFunc::showAndRegisterAlertView(deleteBuslineHistoryAlert_);
            return;
        }
        Context::current().addRecord("TSC-" + entry);
    } else {
        // The record gives the suggestion's place counted from the first row after the history
        // words.
        Context::current().addRecord("TSD-" + entry + "-" + std::to_string(row - historyWordCount()));
    }
    // The delegate gets the bare word, without its address.
    if (auto delegate = delegate_.lock()) delegate->selectBuslineTableIndexPath(path, wordOfRow(row));
}

// Copies the row's word into the field and refreshes the list for that text, keeping the keyboard
// up and starting no search.
void BuslineInputView::inputButtonClicked(kit::Control& button) {
    Context::current().addRecord("TSE");
    if (!validRow(button.tag)) return;
    auto field = textField_.lock();
    if (!field) return;
    field->setText(wordOfRow(button.tag));
    field->becomeFirstResponder();
    setBuslineTableDataSourceWithText(field->text());
}

// Scrolling the list puts the keyboard away.
void BuslineInputView::scrollViewDidScroll(kit::ScrollView&) {
    if (auto field = textField_.lock()) field->resignFirstResponder();
}

void BuslineInputView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Only the delete-history alert is acted on; index 1 is the ok button listed after cancel.
    if (deleteBuslineHistoryAlert_ && &alert == deleteBuslineHistoryAlert_.get()) {
        if (index == 1) {
            if (const auto& history = Context::current().historyWord())
                history->clearAllHistoryWordWithType(HistoryWordArray::kBusLine);
            if (busLineTable_) busLineTable_->reloadData();
        }
        // Dropped after any answer, so a later alert is not mistaken for it.
        deleteBuslineHistoryAlert_.reset();
    }
    // Every alert that reaches this view is unregistered, not only the delete-history alert.
    AuxiliaryFunc::unregisterAlertView(&alert);
}
