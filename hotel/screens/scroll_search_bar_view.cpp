#include "hotel/screens/scroll_search_bar_view.h"

#include <algorithm>

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/history_word_item.h"
#include "search/stores/history_word_array.h"
#include "search/stores/suggest_word.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/fill_in_button.h"
#include "ui/pickers/custom_picker_view.h"

namespace {

kit::Color skinColour(const kit::Color& (SkinConfigManage::*colour)() const, kit::Color fallback) {
    const auto& skin = Context::current().skin();
    return skin ? (skin.get()->*colour)() : fallback;
}

std::shared_ptr<kit::Label> textLabel(const std::string& text, float size, kit::Color colour) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(size);
    label->textColor = colour;
    label->sizeToFit();
    return label;
}

}  // namespace

std::shared_ptr<ScrollSearchBarView> ScrollSearchBarView::initWithCityId(int cityId, std::shared_ptr<kit::View> leftView,
                                                                         std::weak_ptr<ScrollSearchBarViewDelegate> delegate,
                                                                         int historyWordType, int suggestWordType) {
    auto view = std::make_shared<ScrollSearchBarView>();
    view->cityId_ = cityId;
    view->delegate_ = std::move(delegate);
    view->historyWordType_ = historyWordType;
    view->suggestWordType_ = suggestWordType;
    view->build(std::move(leftView));
    return view;
}

void ScrollSearchBarView::build(std::shared_ptr<kit::View> leftView) {
    Context& context = Context::current();
    const float width = context.screenWidth(), height = context.screenHeight();
    setFrame(kit::Rect(0, 0, width, height - 45));
    auto self = std::static_pointer_cast<ScrollSearchBarView>(shared_from_this());
    const kit::Color bg = skinColour(&SkinConfigManage::bgColor, kit::Color::white(0.92f));

    searchBackground_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 45, width, height - 90));
    searchBackground_->backgroundColor = bg;
    searchBackground_->pagingEnabled = true;
    searchBackground_->bounces = false;
    searchBackground_->directionalLockEnabled = true;
    searchBackground_->showsHorizontalScrollIndicator = false;
    searchBackground_->setContentSize({width * 2, height - 90});
    searchBackground_->delegate = self;
    addSubview(searchBackground_);

    leftView_ = std::move(leftView);
    if (leftView_) {
        leftView_->setFrame(kit::Rect(0, 0, width, height - 90));
        searchBackground_->addSubview(leftView_);
    }
    searchTableView_ = std::make_shared<kit::TableView>(kit::Rect(width, 0, width, height - 90));
    searchTableView_->backgroundColor = bg;
    searchTableView_->separatorInset = {0, 0, 0, 0};
    searchTableView_->dataSource = self;
    searchTableView_->setDelegate(self);
    searchBackground_->addSubview(searchTableView_);

    searchPoiBar_ = kit::SearchBar::create(kit::Rect(0, 0, width, 45));
    searchPoiBar_->setText("");
    searchPoiBar_->setPlaceholder(context.text("searchAddressAndShopName"));
    searchPoiBar_->delegate = self;
    addSubview(searchPoiBar_);

    auto orange = context.image("orangeIndicateImage"), gray = context.image("grayIndicateImage");
    const kit::Size size1 = orange ? orange->size() : kit::Size{6, 6};
    const kit::Size size2 = gray ? gray->size() : kit::Size{6, 6};
    indicate1Image_ = std::make_shared<kit::ImageView>(kit::Rect(width / 2 - 15 - size1.width, 45, size1.width, size1.height));
    indicate2Image_ = std::make_shared<kit::ImageView>(kit::Rect(width / 2 - 9, 45, size2.width, size2.height));
    addSubview(indicate1Image_);
    addSubview(indicate2Image_);
    // The dots stand on the pager's top edge: both pages' lists begin under them.
    const kit::EdgeInsets band{std::max(size1.height, size2.height) + kIndicatorGap, 0, 0, 0};
    auto startUnder = [&band](kit::ScrollView& list) {
        list.setContentInset(band);
        list.setContentOffset(list.minimumOffset());
    };
    if (auto picker = std::dynamic_pointer_cast<CustomPickerView>(leftView_)) {
        picker->setSubViewContentInSet(band);
        startUnder(*picker->mainTableView());
        startUnder(*picker->subTableView());
    }
    startUnder(*searchTableView_);
    showHistory();
    changeIndicateImageViewImage();
}

std::vector<std::string> ScrollSearchBarView::historyList() const {
    const auto& history = Context::current().historyWord();
    if (!history) return {};
    auto list = history->getHistoryWordWithType(historyWordType_);
    return list ? *list : std::vector<std::string>{};
}

size_t ScrollSearchBarView::listCount() const {
    switch (listKind_) {
        case ListKind::History: return historyList().size();
        case ListKind::Suggestion: return suggestWordArray_.size();
        case ListKind::Candidate: return specificPositionArray_.size();
    }
    return 0;
}

void ScrollSearchBarView::changeIndicateImageViewImage() {
    Context& context = Context::current();
    const bool second = searchBackground_->contentOffset().x > context.screenWidth() / 2;
    indicate1Image_->image = context.image(second ? "grayIndicateImage" : "orangeIndicateImage");
    indicate2Image_->image = context.image(second ? "orangeIndicateImage" : "grayIndicateImage");
}

void ScrollSearchBarView::showPage2() {
    if (searchBackground_->contentOffset().x <= 0)
        searchBackground_->setContentOffset({Context::current().screenWidth(), 0}, true);
}

void ScrollSearchBarView::endEditing() {
    if (searchPoiBar_->isFirstResponder()) searchPoiBar_->resignFirstResponder();
}

void ScrollSearchBarView::showHistory() {
    listKind_ = ListKind::History;
    historyWordCount_ = 0;
}

void ScrollSearchBarView::showSuggestionsFor(const std::string& text) {
    listKind_ = ListKind::Suggestion;
    suggestWordArray_.clear();
    historyWordCount_ = 0;
    if (const auto& service = Context::current().suggestWord()) {
        const std::vector<std::string> history = historyList();
        service->getSuggestWordWithKey(&text, &suggestWordArray_, suggestWordType_, &history, cityId_);
        historyWordCount_ = service->historyWordCount();
    }
}

void ScrollSearchBarView::scrollToTop() { searchTableView_->setContentOffset(searchTableView_->minimumOffset(), false); }

std::optional<bool> ScrollSearchBarView::searchBarShouldBeginEditing(kit::SearchBar&) {
    if (cityId_ != -1)
        if (const auto& service = Context::current().suggestWord()) service->updateCitySuggestWord(cityId_);
    showPage2();
    hideKeyPad_ = false;
    scrollToTop();
    return true;
}

void ScrollSearchBarView::searchBarTextDidChange(kit::SearchBar&, const std::string& text) {
    showPage2();
    if (text.empty()) showHistory();
    else showSuggestionsFor(text);
    searchTableView_->reloadData();
}

void ScrollSearchBarView::searchBarSearchButtonClicked(kit::SearchBar& bar) {
    showPage2();
    endEditing();
    const std::string typed = bar.text();
    const std::string trimmed = AuxiliaryFunc::strAfterTrim(typed);
    Context& context = Context::current();
    if (trimmed.empty()) {
        const std::string ok = context.text("ok");
        AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", context.text("searchKeyNull"), {}, nullptr, {ok}));
        return;
    }
    searchTableView_->reloadData();
    if (const auto& history = context.historyWord()) history->addHistoryWordWithType(historyWordType_, trimmed);
    if (auto delegate = delegate_.lock()) delegate->searchButtonClicked(typed);
    endEditing();
}

void ScrollSearchBarView::reloadSearchTableViewWithDataSource(std::vector<std::shared_ptr<Poi>> places) {
    specificPositionArray_ = std::move(places);
    listKind_ = ListKind::Candidate;
    endEditing();
    searchTableView_->reloadData();
    scrollToTop();
}

void ScrollSearchBarView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView == searchBackground_.get()) {
        changeIndicateImageViewImage();
        return;
    }
    // The jump to the top when editing begins keeps the keyboard; the next drag hides it.
    if (hideKeyPad_) endEditing();
    else hideKeyPad_ = true;
}

void ScrollSearchBarView::scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) {
    if (&scrollView == searchBackground_.get()) changeIndicateImageViewImage();
}

// ---- rows ----

bool ScrollSearchBarView::isHistoryWordWithRow(int row) const {
    switch (listKind_) {
        case ListKind::Candidate: return false;
        case ListKind::History: return true;
        case ListKind::Suggestion: return row < historyWordCount_;
    }
    return false;
}

bool ScrollSearchBarView::isCellWithAddress(int row) const {
    if (!isHistoryWordWithRow(row) || row < 0) return false;
    const auto list = listKind_ == ListKind::History ? historyList() : suggestWordArray_;
    if (static_cast<size_t>(row) >= list.size()) return false;
    return HistoryWordItem::hasAddress(list[static_cast<size_t>(row)]);
}

float ScrollSearchBarView::p_getCellHeightAtRow(int row) const {
    if (listKind_ == ListKind::Candidate) return kCandidateRowHeight;
    return isCellWithAddress(row) ? kAddressRowHeight : kWordRowHeight;
}

std::string ScrollSearchBarView::wordAt(int row) const {
    const auto list = listKind_ == ListKind::History ? historyList() : suggestWordArray_;
    if (row < 0 || static_cast<size_t>(row) >= list.size()) return "";
    const std::string& entry = list[static_cast<size_t>(row)];
    if (!isHistoryWordWithRow(row)) return entry;
    auto parts = HistoryWordItem::getWordAndAddress(entry);
    return parts.empty() ? entry : parts[0];
}

int ScrollSearchBarView::numberOfRows(kit::TableView&, int) { return static_cast<int>(listCount()); }

std::optional<float> ScrollSearchBarView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return p_getCellHeightAtRow(path.row);
}

std::shared_ptr<kit::View> ScrollSearchBarView::wordRowView(int row, float width, float height) {
    auto content = std::make_shared<kit::View>(kit::Rect(0, 0, width, height));
    Context& context = Context::current();
    const bool history = isHistoryWordWithRow(row);
    auto icon = std::make_shared<kit::ImageView>(context.image(history ? "hisWordIconImage" : "suggestWordIconImage"));
    const kit::Size iconSize = icon->image ? icon->image->size() : kit::Size{0, 0};
    icon->setFrame(kit::Rect(10, (height - iconSize.height) / 2, iconSize.width, iconSize.height));
    content->addSubview(icon);
    const float left = context.belowIos7() ? 35 : 40;
    auto fill = context.image("fillInImage");
    const float fillWidth = fill ? fill->size().width : 20;
    const float textWidth = width - 8 - left - fillWidth - 8;
    auto word = fill_in_button::typedWordLabel(wordAt(row), searchPoiBar_->text(), kit::Font::system(13));
    word->sizeToFit();
    const float textHeight = word->frame().size.height;
    const bool withAddress = isCellWithAddress(row);
    const float y = withAddress ? (height - textHeight - 17) / 2 : (height - textHeight) / 2 + 0.5f;
    word->setFrame(kit::Rect(left, y, textWidth, textHeight));
    content->addSubview(word);
    if (withAddress) {
        const auto list = listKind_ == ListKind::History ? historyList() : suggestWordArray_;
        auto parts = HistoryWordItem::getWordAndAddress(list[static_cast<size_t>(row)]);
        auto address = textLabel(parts.size() > 1 ? parts[1] : "", 12, kit::Color::gray());
        address->setFrame(kit::Rect(left, y + textHeight + 2, textWidth, 15));
        content->addSubview(address);
    }
    auto area = kit::Button::create(kit::ButtonType::Custom, kit::Rect(width - fillWidth - 20, 0, fillWidth + 20, height));
    area->tag = row;
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      kit::Rect(fillWidth + 20 - 10 - fillWidth, (height - (fill ? fill->size().height : 20)) / 2,
                                                fillWidth, fill ? fill->size().height : 20));
    button->setImage(fill);
    button->setImage(context.image("fillInPressedImage"), kit::ControlStateHighlighted);
    button->tag = row;
    std::weak_ptr<ScrollSearchBarView> weak = std::static_pointer_cast<ScrollSearchBarView>(shared_from_this());
    for (const auto& tapped : {area, button})
        tapped->addAction(kit::ControlEventTouchUpInside, [weak, row](kit::Control&) {
            if (auto view = weak.lock()) view->inputButtonClicked(row);
        });
    area->addSubview(button);
    content->addSubview(area);
    return content;
}

std::shared_ptr<kit::TableViewCell> ScrollSearchBarView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    const float width = table.frame().size.width, height = p_getCellHeightAtRow(path.row);
    const int row = path.row;
    if (listKind_ == ListKind::Candidate) {
        if (row >= 0 && static_cast<size_t>(row) < specificPositionArray_.size()) {
            const auto& place = specificPositionArray_[static_cast<size_t>(row)];
            auto name = textLabel(place->name, 15, kit::Color::black());
            name->setFrame(kit::Rect(11, 13, width - 11, name->frame().size.height));
            cell->contentView()->addSubview(name);
            auto address = textLabel(place->address.value_or(""), 13,
                                     skinColour(&SkinConfigManage::contentFontColor, kit::Color::gray()));
            address->setFrame(kit::Rect(11, ViewHelper::getBottomY(name->frame()) + 3, width - 11, address->frame().size.height));
            cell->contentView()->addSubview(address);
        }
        ViewHelper::setSelectedView(*cell);
        return cell;
    }
    const auto history = historyList();
    if (listKind_ == ListKind::History && static_cast<size_t>(row) + 1 == history.size()) {
        auto clear = textLabel(history.back(), 14, skinColour(&SkinConfigManage::clearDataColor, kit::Color::gray()));
        clear->setFrame(kit::Rect(0, 0, width, height));
        clear->textAlignment = kit::TextAlignment::Center;
        cell->contentView()->addSubview(clear);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        return cell;
    }
    cell->contentView()->addSubview(wordRowView(row, width, height));
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void ScrollSearchBarView::inputButtonClicked(int row) {
    if (row < 0 || static_cast<size_t>(row) >= listCount() || listKind_ == ListKind::Candidate) return;
    if (listKind_ == ListKind::History && static_cast<size_t>(row) + 1 == listCount()) return;
    const std::string word = wordAt(row);
    searchPoiBar_->setText(word);
    searchPoiBar_->becomeFirstResponder();
    searchBarTextDidChange(*searchPoiBar_, word);
}

void ScrollSearchBarView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    Context& context = Context::current();
    const int row = path.row;
    const auto history = historyList();
    if (listKind_ == ListKind::History && static_cast<size_t>(row) + 1 == history.size()) {
        const std::string cancel = context.text("cancel");
        auto alert = kit::AlertView::create("", context.text("deleteAllHistory"),
                                            std::static_pointer_cast<ScrollSearchBarView>(shared_from_this()), &cancel,
                                            {context.text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    std::string word;
    std::optional<std::string> address;
    kit::Point point{0, 0};
    std::shared_ptr<Poi> candidate;
    if (listKind_ == ListKind::Candidate) {
        if (row < 0 || static_cast<size_t>(row) >= specificPositionArray_.size()) return;
        candidate = specificPositionArray_[static_cast<size_t>(row)];
        word = candidate->name;
        address = candidate->address;
        point = candidate->location;
    } else {
        const auto list = listKind_ == ListKind::History ? history : suggestWordArray_;
        if (row < 0 || static_cast<size_t>(row) >= list.size()) return;
        word = wordAt(row);
        const std::string& entry = list[static_cast<size_t>(row)];
        if (isHistoryWordWithRow(row) && HistoryWordItem::hasLocation(entry)) {
            auto parts = HistoryWordItem::getWordAndAddress(entry);
            if (parts.size() > 1) address = parts[1];
            if (auto at = HistoryWordItem::getLocation(entry)) point = *at;
        }
        searchPoiBar_->setText(word);
    }
    if (!AuxiliaryFunc::strAfterTrim(word).empty()) {
        if (const auto& words = context.historyWord())
            words->addHistoryWordWithType(historyWordType_, AuxiliaryFunc::strAfterTrim(word), address, point);
        searchTableView_->reloadData();
    }
    auto delegate = delegate_.lock();
    if (candidate && delegate && delegate->respondsToSelectSpecificPosition()) {
        delegate->selectSpecificPositionFinishedWithPoi(candidate);
        return;
    }
    if (word.empty()) return;
    endEditing();
    if (delegate) delegate->historyTableCellSelected(word);
}

void ScrollSearchBarView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    if (buttonIndex == alert.firstOtherButtonIndex()) {
        if (const auto& words = Context::current().historyWord()) words->clearAllHistoryWordWithType(historyWordType_);
        showHistory();
        searchTableView_->reloadData();
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
