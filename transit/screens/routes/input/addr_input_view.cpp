/*
 * Builds the content of the address screen: a strip of three shortcut buttons above a table that
 * the view feeds and handles itself. The table reads baseTableViewDataSource. That pointer either
 * aliases the shared route-address history list, whose last row is a clear-history row, or points
 * to the view's own suggestWord list. In the suggestion list, the first suggestHistoryCount_ rows
 * are history entries and the rest are suggestions whose points sit in suggestLocations_. Choosing
 * a row passes its word, address and point to the delegate. A fill-in button instead copies the
 * word into the field and refreshes the suggestions.
 */
#include "transit/screens/routes/input/addr_input_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/text_field.h"
#include "search/stores/history_word_array.h"
#include "search/stores/suggest_word.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/fill_in_button.h"

namespace {

// Returns null when there is no history store. The list it returns is shared, not copied, which is
// why showsHistory can compare pointers.
std::shared_ptr<AddrInputView::WordList> routeAddressHistory() {
    Context& c = Context::current();
    return c.historyWord() ? c.historyWord()->getHistoryWordWithType(HistoryWordArray::kRouteAddress) : nullptr;
}

// City 0 is used when no map engine exists.
int cityAtMapCentre() {
    Context& c = Context::current();
    return c.mapEngine() ? c.mapEngine()->getCurrentCityId() : 0;
}

}  // namespace

// The table starts below the button strip. Its height is clamped at zero, so a frame shorter than
// 45 points still gives a valid rect.
std::shared_ptr<AddrInputView> AddrInputView::initWithFrame(const kit::Rect& frame, int cityId,
                                                            std::weak_ptr<AddrInputViewDelegate> delegate) {
    auto view = kit::make<AddrInputView>(frame);
    view->cityId = cityId;
    view->delegate = std::move(delegate);
    const float width = frame.size.width;
    auto table = kit::make<kit::TableView>(
        kit::Rect(0, kButtonsHeight, width, std::max(0.f, frame.size.height - kButtonsHeight)));
    table->dataSource = view;
    table->setDelegate(view);
    table->backgroundColor = kit::Color::clear();
    view->baseTableView = table;
    view->addSubview(table);
    view->addButtonsView();
    return view;
}

void AddrInputView::addButtonsView() {
    const float width = frame().size.width;
    auto strip = kit::make<ShadowView>(kit::Rect(0, 0, width, kButtonsHeight), 1);
    if (auto* skin = Context::current().skin().get()) strip->backgroundColor = skin->bgColor();
    const char* bg = "selectPointBgButtonImage";
    const char* pressed = "selectPointBgButtonPressedImage";
    std::vector<std::shared_ptr<ButtonProperty>> buttons{
        ButtonProperty::buttonPropertyWithTitle("我的位置", "woDeWeiZhiImage", bg, pressed),
        ButtonProperty::buttonPropertyWithTitle(Context::current().text("markedPoint"), "bookmarkPoiImage", bg, pressed),
        ButtonProperty::buttonPropertyWithTitle("地图选点", "diTuXuanDianImage", bg, pressed)};
    // The buttons report to the same weak delegate as the list, so button taps reach the
    // controller through its ButtonsViewDelegate base.
    std::weak_ptr<ButtonsViewDelegate> buttonsDelegate = delegate;
    buttonsView_ = ButtonsView::create(kit::Rect(0, 0, width, kButtonsHeight), buttonsDelegate, buttons,
                                       kit::Color::black());
    strip->addSubview(buttonsView_);
    addSubview(strip);
}

// ---- the list ----

bool AddrInputView::showsHistory() const {
    // This compares object identity, not contents. It is true only while the source is the exact
    // list the history store currently hands out, so a store that returns a new list object
    // switches this off.
    return baseTableViewDataSource && baseTableViewDataSource == routeAddressHistory();
}

// With empty text, the history list is shown; if the store is missing, the table is empty. With
// text but no history list, the source stays as it was and the table is only reloaded.
void AddrInputView::setBaseTableDataSourceWithTextField(kit::TextField* field) {
    auto history = routeAddressHistory();
    const std::string text = field ? field->text() : std::string();
    if (text.empty()) {
        baseTableViewDataSource = history;
    } else if (history) {
        Context& c = Context::current();
        // The count and points are reset and then copied straight after the lookup. This keeps row
        // lookups matched to the suggestions the lookup actually produced.
        suggestHistoryCount_ = 0;
        suggestLocations_.clear();
        if (c.suggestWord()) {
            c.suggestWord()->getSuggestWordWithKey(&text, suggestWord.get(), 0, history.get(), cityAtMapCentre());
            suggestHistoryCount_ = c.suggestWord()->historyWordCount();
            suggestLocations_ = c.suggestWord()->wordLocations();
        } else {
            // Without a suggestion store, old suggestions are cleared instead of being shown again
            // for new text.
            suggestWord->clear();
        }
        baseTableViewDataSource = suggestWord;
    }
    if (baseTableView) baseTableView->reloadData();
}

void AddrInputView::reloadBaseTableDataSource() { setBaseTableDataSourceWithTextField(textField.lock().get()); }

// In history mode every row is a history entry. Otherwise only the first suggestHistoryCount_ rows
// are: with a count of 2, rows 0 and 1 are history and row 2 is the first suggestion.
bool AddrInputView::isHistoryWordWithRow(int row) const { return showsHistory() || row < suggestHistoryCount_; }

bool AddrInputView::isCellWithAddress(int row) const {
    if (!baseTableViewDataSource || row < 0 || row >= static_cast<int>(baseTableViewDataSource->size())) return false;
    if (!isHistoryWordWithRow(row)) return false;
    // The clear-history row never shows an address, whatever its text holds.
    if (showsHistory() && row == static_cast<int>(baseTableViewDataSource->size()) - 1) return false;
    return HistoryWordItem::hasAddress((*baseTableViewDataSource)[static_cast<size_t>(row)]);
}

bool AddrInputView::getClickedWordWithWordDataSource(int row, std::string& word, std::optional<std::string>& address,
                                                     kit::Point& location) const {
    if (!baseTableViewDataSource || row < 0 || row >= static_cast<int>(baseTableViewDataSource->size())) return false;
    const std::string& entry = (*baseTableViewDataSource)[static_cast<size_t>(row)];
    // The outputs are reset first, so a row without stored data never returns values left over
    // from an earlier call.
    address.reset();
    location = {0, 0};
    if (isHistoryWordWithRow(row)) {
        auto parts = HistoryWordItem::getWordAndAddress(entry);
        word = parts.empty() ? entry : parts.front();
        // An address is returned only for an entry that also stores a location. A word with an
        // address but no point comes back with no address.
        if (HistoryWordItem::hasLocation(entry)) {
            address = parts[1];
            location = HistoryWordItem::getLocation(entry).value_or(kit::Point{0, 0});
        }
        return true;
    }
    word = entry;
    // The suggestion index is the row minus the history count. For example, row 3 with a count of
    // 2 reads point slot 1, and the point stays zero when there are fewer points than that.
    const size_t suggestion = static_cast<size_t>(row - suggestHistoryCount_);
    if (suggestion < suggestLocations_.size()) location = suggestLocations_[suggestion];
    return true;
}

int AddrInputView::numberOfRows(kit::TableView&, int) {
    return baseTableViewDataSource ? static_cast<int>(baseTableViewDataSource->size()) : 0;
}

std::optional<float> AddrInputView::heightForRow(kit::TableView&, kit::IndexPath path) {
    // Rows that show an address are 60 points tall; all other rows are 45.
    return isCellWithAddress(path.row) ? kAddressRowHeight : kRowHeight;
}

std::shared_ptr<kit::TableViewCell> AddrInputView::cellForRow(kit::TableView&, kit::IndexPath path) {
    // A fresh cell is built for every row and none are reused, so no subviews from another row
    // remain.
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::clear();
    ViewHelper::setSelectedView(*cell);
    if (!baseTableViewDataSource || path.row < 0 || path.row >= static_cast<int>(baseTableViewDataSource->size()))
        return cell;
    const std::string& entry = (*baseTableViewDataSource)[static_cast<size_t>(path.row)];
    const float width = frame().size.width;
    if (showsHistory() && path.row == static_cast<int>(baseTableViewDataSource->size()) - 1) {
        fill_in_button::styleClearHistoryRow(*cell, entry, 13);
        return cell;
    }
    const bool historyRow = isHistoryWordWithRow(path.row);
    const bool withAddress = isCellWithAddress(path.row);
    const float rowHeight = withAddress ? kAddressRowHeight : kRowHeight;
    std::string word;
    std::optional<std::string> address;
    kit::Point location;
    getClickedWordWithWordDataSource(path.row, word, address, location);

    // inputButtonClicked reads the row back from the button's tag, so the row index must be passed
    // here.
    const float fillWidth = fill_in_button::add(*cell, width, rowHeight, path.row, self(), &AddrInputView::inputButtonClicked);

    auto field = textField.lock();
    const std::string typed = field ? field->text() : std::string();
    auto label = fill_in_button::typedWordLabel(word, typed, kit::Font::system(13));
    const float x = Context::current().iosVersion() >= 7 ? 40 : 35;
    // The label fills the space between the icon offset and the fill-in button plus a 20-point
    // margin. For example, width 320, x 40 and a button width of 30 give 230.
    const float labelWidth = width - x - (fillWidth + 20);
    const float h = label->sizeThatFits({0, 0}).height;
    constexpr float kAddressHeight = 15, kGap = 2;
    // The text block is centred vertically. With an address, a 16-point label in a 60-point row
    // starts at 13.5 and the address label at 31.5. Without an address, a 45-point row puts the
    // label at 14.5.
    const float y = withAddress ? (rowHeight - h - kGap - kAddressHeight) / 2 : (rowHeight - h) / 2;
    label->setFrame(kit::Rect(x, y, labelWidth, h));
    cell->contentView()->addSubview(label);
    if (withAddress) {
        auto addressLabel = kit::make<kit::Label>(kit::Rect(x, y + h + kGap, labelWidth, kAddressHeight));
        addressLabel->text = address.value_or("");
        addressLabel->font = kit::Font::system(12);
        addressLabel->textColor = kit::Color::gray();
        addressLabel->backgroundColor = kit::Color::clear();
        cell->contentView()->addSubview(addressLabel);
    }
    cell->imageView()->image = Context::current().image(historyRow ? "hisWordIconImage" : "suggestWordIconImage");
    return cell;
}

void AddrInputView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The row is deselected before acting, so the highlight does not stay while an alert or the
    // next screen appears.
    table.deselectRow(path, true);
    selectBaseTableViewRowAtIndexPath(path);
}

void AddrInputView::selectBaseTableViewRowAtIndexPath(kit::IndexPath path) {
    if (!baseTableViewDataSource || path.row < 0 || path.row >= static_cast<int>(baseTableViewDataSource->size()))
        return;
    if (showsHistory()) {
        // The last history row opens a confirmation instead of choosing a word. The alert is kept
        // in a member so the callback can tell it apart from other alerts.
        if (path.row == static_cast<int>(baseTableViewDataSource->size()) - 1) {
            const std::string cancel = Context::current().text("cancel");
            deleteTrafficHistoryAlert = kit::AlertView::create("", Context::current().text("deleteAllHistory"),
                                                               std::static_pointer_cast<kit::AlertViewDelegate>(self()),
                                                               &cancel, {Context::current().text("ok")});
            AuxiliaryFunc::showAndRegisterAlertView(deleteTrafficHistoryAlert);
            return;
        }
        Context::current().addRecord("TBE");
    } else {
        Context::current().addRecord(isHistoryWordWithRow(path.row) ? "TBE" : "TBF");
    }
    std::string word;
    std::optional<std::string> address;
    kit::Point location;
    if (!getClickedWordWithWordDataSource(path.row, word, address, location)) return;
    // Because the delegate is weak, a choice made after the controller is gone does nothing.
    if (auto d = delegate.lock()) d->selectCellWithText(word, address, location);
}

void AddrInputView::inputButtonClicked(kit::Control& button) {
    Context::current().addRecord("TBG");
    // The tag is checked against the current list, because the list may have changed since the
    // cell was built.
    if (!baseTableViewDataSource || button.tag < 0 || button.tag >= static_cast<int>(baseTableViewDataSource->size()))
        return;
    std::string word;
    std::optional<std::string> address;
    kit::Point location;
    getClickedWordWithWordDataSource(button.tag, word, address, location);
    auto field = textField.lock();
    if (!field) return;
    // After the word is written, the field gets the keyboard back and the list is rebuilt as
    // suggestions for that word.
    field->setText(word);
    field->becomeFirstResponder();
    setBaseTableDataSourceWithTextField(field.get());
}

void AddrInputView::scrollViewDidScroll(kit::ScrollView&) {
    // Any scroll of the list hides the keyboard.
    if (auto field = textField.lock()) field->resignFirstResponder();
}

void AddrInputView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (deleteTrafficHistoryAlert && &alert == deleteTrafficHistoryAlert.get()) {
        // Index 1 is taken as the confirming button. Any other button only dismisses the alert,
        // and the history is kept.
        if (index == 1 && Context::current().historyWord()) {
            Context::current().historyWord()->clearAllHistoryWordWithType(HistoryWordArray::kRouteAddress);
            if (baseTableView) baseTableView->reloadData();
        }
        // The alert member is cleared whatever the answer was, while every alert is unregistered
        // here.
        deleteTrafficHistoryAlert.reset();
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
