// The offline map screen's lists: the download list's sections and rows, and the add-city page
// with its opening provinces and its city search.
#include <algorithm>
#include <cctype>

#include "context/auxiliary_func_alerts.h"
#include "context/image_often_used.h"
#include "context/net_state.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "mapdata/screens/download_map_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

constexpr const char* kAdded = "已添加";

kit::Color skinGray() {
    SkinConfigManage* skin = Context::current().skin().get();
    // Uses a fixed gray when no skin is loaded.
    return skin ? skin->grayColor() : kit::Color::rgb(0x999999);
}

std::shared_ptr<kit::Label> addedLabel() {
    // A right-aligned 50×20 label, used as the accessory view of rows already in the download
    // list.
    auto label = std::make_shared<kit::Label>(kit::Rect{0, 0, 50, 20});
    label->text = kAdded;
    label->font = kit::Font::system(13);
    label->textColor = skinGray();
    label->textAlignment = kit::TextAlignment::Right;
    return label;
}

}  // namespace

void DownloadMapView::buildAddCityPage() {
    // Both tables and the search bar hold this view as their data source or delegate, which
    // shared_from_this requires to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<DownloadMapView>(shared_from_this());
    const kit::Rect bounds = view()->bounds();
    const float width = bounds.size.width;
    // A hidden container covering the whole view; the search bar, the city table, the no-result
    // label and the keyboard button all live in it.
    searchBackground_ = std::make_shared<kit::View>(bounds);
    searchBackground_->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    searchBackground_->hidden = true;
    view()->addSubview(searchBackground_);

    searchCityBar_ = kit::SearchBar::create({0, 0, width, 45});
    searchCityBar_->setPlaceholder(Context::current().text("querryCity"));
    searchCityBar_->delegate = std::static_pointer_cast<kit::SearchBarDelegate>(self);
    ViewHelper::decorateSearchBar(*searchCityBar_);
    searchBackground_->addSubview(searchCityBar_);

    // Sits under the 45-high search bar and fills the rest of the page.
    searchCityTableView_ = std::make_shared<kit::TableView>(kit::Rect{0, 45, width, bounds.size.height - 45});
    searchCityTableView_->autoresizingMask = kit::AutoresizingFlexibleHeight;
    searchCityTableView_->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    searchCityTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    searchCityTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    searchBackground_->addSubview(searchCityTableView_);

    // Covers the same area as the table; showNoCityResult shows one or the other.
    noCityLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 45, width, bounds.size.height - 45});
    noCityLabel_->numberOfLines = 0;
    noCityLabel_->textAlignment = kit::TextAlignment::Center;
    noCityLabel_->font = kit::Font::system(14);
    noCityLabel_->textColor = skinGray();
    // The blank lines move the text up within the label.
    noCityLabel_->text = Context::current().text("noCityInfo") + "\n\n\n\n\n\n\n\n\n\n";
    noCityLabel_->hidden = true;
    searchBackground_->addSubview(noCityLabel_);

    // A transparent button over the no-result area; touching it hides the keyboard.
    hideKeyboardButton_ = kit::Button::create(kit::ButtonType::Custom, {0, 45, width, bounds.size.height - 45});
    hideKeyboardButton_->backgroundColor = kit::Color::clear();
    hideKeyboardButton_->addTarget(self, &DownloadMapView::hideKeyboard, kit::ControlEventTouchUpInside);
    hideKeyboardButton_->hidden = true;
    searchBackground_->addSubview(hideKeyboardButton_);
}

// ---- data of both lists ----

int DownloadMapView::numberOfSections(kit::TableView& table) {
    // Both tables share these methods. baseTableView has one section per province, and the
    // add-city table has a single section.
    if (&table == baseTableView.get()) return static_cast<int>(provinces_.size());
    return 1;
}

int DownloadMapView::numberOfRows(kit::TableView& table, int section) {
    if (&table == baseTableView.get()) {
        if (section < 0 || section >= int(provinces_.size())) return 0;
        return static_cast<int>(provinces_[size_t(section)]->downloadMapItemArray().size());
    }
    // Rows come from whichever list addCityTableDataSource_ points to: the default list or the
    // search results.
    return static_cast<int>(addCityTableDataSource_->size());
}

std::optional<float> DownloadMapView::heightForRow(kit::TableView& table, kit::IndexPath) {
    return &table == baseTableView.get() ? DownloadMapItem::kHeight : kAddCityRowHeight;
}

std::optional<float> DownloadMapView::heightForHeader(kit::TableView& table, int section) {
    // The add-city table has no headers. Municipality sections get none either, so their rows
    // follow the section before them directly.
    if (&table != baseTableView.get()) return 0.f;
    if (section < 0 || section >= int(provinces_.size())) return 0.f;
    return isMunicipality(provinces_[size_t(section)]->provinceName()) ? 0.f : kHeaderHeight;
}

std::shared_ptr<kit::View> DownloadMapView::viewForHeader(kit::TableView& table, int section) {
    if (&table != baseTableView.get() || section < 0 || section >= int(provinces_.size())) return nullptr;
    const std::string& name = provinces_[size_t(section)]->provinceName();
    if (isMunicipality(name)) return nullptr;
    // A full-screen-width label; the four leading spaces indent the name.
    auto label = std::make_shared<kit::Label>(kit::Rect{0, 0, Context::current().screenWidth(), kHeaderHeight});
    label->font = kit::Font::system(13);
    if (SkinConfigManage* skin = Context::current().skin().get()) label->backgroundColor = skin->lightGrayColor();
    label->text = "    " + name;
    return label;
}

std::shared_ptr<kit::TableViewCell> DownloadMapView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    SkinConfigManage* skin = Context::current().skin().get();
    if (&table == baseTableView.get()) {
        auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, "DownloadMapItemCell");
        // at() throws when the index path is out of range.
        const auto& rows = provinces_.at(size_t(path.section))->downloadMapItemArray();
        const auto& item = rows.at(size_t(path.row));
        // The item view belongs to the province and is reused, so it is taken out of whichever
        // cell held it before being added here.
        item->removeFromSuperview();
        item->setFrame({0, 0, table.bounds().size.width, DownloadMapItem::kHeight});
        cell->contentView()->addSubview(item);
        if (skin) ViewHelper::setBgView(*cell, skin->cellSelectedColor());
        return cell;
    }
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, "AddCityCell");
    const std::string& name = addCityTableDataSource_->at(size_t(path.row));
    // The "quanGuo" row shows a fixed title instead of its name.
    cell->textLabel()->text = name == Context::current().text("quanGuo") ? "全国概要地图" : name;
    cell->textLabel()->font = kit::Font::system(13);
    if (skin) ViewHelper::setBgView(*cell, skin->cellSelectedColor());
    // A 1-point line at the bottom of each row takes the place of the table's separators, which
    // are turned off.
    auto line = std::make_shared<kit::ImageView>(kit::Rect{0, kAddCityRowHeight - 1, table.bounds().size.width, 1});
    if (const auto& images = Context::current().imageOftenUsed())
        line->image = images->lineImage;
    cell->contentView()->addSubview(line);
    const bool defaultList = addCityTableDataSource_ == &defaultAddCityTableDataSource_;
    // Rows of the open province are indented and gray. A province row gets an up arrow while open
    // and a down arrow otherwise; with subCellStartIndex_ 4, row 3 is the open one.
    if (defaultList && isInsertedRow(path.row)) {
        cell->indentationWidth = 20;
        cell->indentationLevel = 1;
        cell->textLabel()->textColor = skinGray();
    } else if (defaultList && !isCityRowOfDefaultList(path.row)) {
        const bool open = subCellNumber_ > 0 && path.row == subCellStartIndex_ - 1;
        auto arrow = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 16, 16});
        arrow->image = Context::current().image(open ? "upDragImage" : "downDragImage");
        cell->setAccessoryView(arrow);
    }
    // An added row's mark replaces any arrow, and the row shows no selection highlight.
    if (!addCityAccessoryText(path.row).empty()) {
        cell->setAccessoryView(addedLabel());
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    return cell;
}

std::string DownloadMapView::addCityAccessoryText(int row) const {
    if (row < 0 || row >= int(addCityTableDataSource_->size())) return {};
    const std::string& name = (*addCityTableDataSource_)[size_t(row)];
    const bool defaultList = addCityTableDataSource_ == &defaultAddCityTableDataSource_;
    // The whole-province row (the first inserted row) is marked only when the province item holds
    // every city the engine lists for it.
    if (defaultList && isInsertedRow(row) && row == subCellStartIndex_) {
        // The open province's row is the one just above the inserted block.
        const std::string& provinceName = defaultAddCityTableDataSource_[size_t(subCellStartIndex_ - 1)];
        auto province = provinceNamed(provinceName);
        auto cities = context_.mapEngine ? context_.mapEngine->getAllCitiesOfProvince(provinceName) : std::nullopt;
        return province && province->containsAllCities(cities) ? kAdded : "";
    }
    // Province rows of the default list never carry the mark.
    if (defaultList && !isInsertedRow(row) && !isCityRowOfDefaultList(row)) return {};
    // City rows and search results are marked when the download list already has an item with that
    // name.
    return itemWithCityName(name) ? kAdded : "";
}

// ---- the add-city page ----

bool DownloadMapView::isMunicipality(const std::string& name) const {
    return std::find(municipalityArray_.begin(), municipalityArray_.end(), name) != municipalityArray_.end();
}

bool DownloadMapView::isCityRowOfDefaultList(int row) const {
    // Row 0 always counts as a city row; after it, only the four municipality texts do. at()
    // throws past the end.
    if (row == 0) return true;
    const std::string& name = defaultAddCityTableDataSource_.at(size_t(row));
    return name == Context::current().text("beiJing") || name == Context::current().text("shangHai") ||
           name == Context::current().text("tianJin") || name == Context::current().text("chongQing");
}

bool DownloadMapView::isInsertedRow(int row) const {
    // The inserted block spans [subCellStartIndex_, subCellStartIndex_ + subCellNumber_); start 4
    // with 6 rows covers rows 4 to 9.
    return subCellNumber_ > 0 && row >= subCellStartIndex_ && row < subCellStartIndex_ + subCellNumber_;
}

void DownloadMapView::openProvinceAtRow(int row) {
    const std::string province = defaultAddCityTableDataSource_.at(size_t(row));
    // The first inserted row is the whole-province action, followed by the province's cities in
    // order.
    std::vector<std::string> rows{Context::current().text("downloadWholeProvince")};
    for (const std::string& city : citiesOfProvince(province)) rows.push_back(city);
    // Inserting right after the province row keeps that row at subCellStartIndex_ - 1 while the
    // block is open.
    defaultAddCityTableDataSource_.insert(defaultAddCityTableDataSource_.begin() + row + 1, rows.begin(),
                                          rows.end());
    // Only one province is open at a time, because the caller closes the open one first.
    subCellStartIndex_ = row + 1;
    subCellNumber_ = static_cast<int32_t>(rows.size());
    searchCityTableView_->reloadData();
    // Scrolls the province row to the top so its cities show below it.
    searchCityTableView_->scrollToRow({0, row}, kit::TableViewScrollPosition::Top, false);
}

void DownloadMapView::closeOpenProvince() {
    // With no open block nothing changes and no reload happens.
    if (subCellNumber_ <= 0) return;
    auto first = defaultAddCityTableDataSource_.begin() + subCellStartIndex_;
    defaultAddCityTableDataSource_.erase(first, first + subCellNumber_);
    subCellNumber_ = 0;
    subCellStartIndex_ = 0;
    if (searchCityTableView_) searchCityTableView_->reloadData();
}

void DownloadMapView::reloadSearchCityTableView() {
    // Closing first removes the inserted rows from the default list before it becomes the source
    // again.
    closeOpenProvince();
    addCityTableDataSource_ = &defaultAddCityTableDataSource_;
    showNoCityResult(false);
    if (searchCityTableView_) searchCityTableView_->reloadData();
}

void DownloadMapView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (&table == baseTableView.get()) {
        Context::current().addRecord("MCC");
        const auto& rows = provinces_.at(size_t(path.section))->downloadMapItemArray();
        rows.at(size_t(path.row))->presentOperateMapSheet();
        return;
    }
    didSelectAddCityRow(path.row);
    // Runs only for the add-city table, after its selection has been handled.
    setBatchOperationButtonState();
}

void DownloadMapView::didSelectAddCityRow(int row) {
    if (row < 0 || row >= int(addCityTableDataSource_->size())) return;
    const std::string name = (*addCityTableDataSource_)[size_t(row)];
    if (addCityTableDataSource_ != &defaultAddCityTableDataSource_) {
        Context::current().addRecord("MCE");
        addCityFromPage(name);
        return;
    }
    if (isInsertedRow(row)) {
        // Copied, because adding the items and reloading work on the same list.
        const std::string province = defaultAddCityTableDataSource_[size_t(subCellStartIndex_ - 1)];
        if (row == subCellStartIndex_) {
            // Without a network an alert is shown and nothing is added.
            if (!checkNetwork()) return;
            addAllDownloadMapItemWithProvinceName(province);
            reloadDownloadList();
            // Reloads so that the added marks appear.
            searchCityTableView_->reloadData();
        } else {
            Context::current().addRecord("MCF");
            addCityFromPage(name);
        }
        return;
    }
    if (isCityRowOfDefaultList(row)) {
        Context::current().addRecord("MCE");
        addCityFromPage(name);
        return;
    }
    // A province row: closes the open one, opens another.
    const bool wasOpen = subCellNumber_ > 0 && row == subCellStartIndex_ - 1;
    int target = row;
    // Closing removes the inserted rows, so a province below the block moves up by subCellNumber_.
    // With the block at 4 holding 6 rows, tapping row 12 opens the province that will be at row 6.
    // Tapping the open province's own row only closes it.
    if (subCellNumber_ > 0 && row > subCellStartIndex_) target -= subCellNumber_;
    closeOpenProvince();
    if (!wasOpen) openProvinceAtRow(target);
}

bool DownloadMapView::checkNetwork() {
    Context& context = Context::current();
    // Uses the shared network state when there is one, otherwise a fresh NetState.
    const bool reachable = context.netState() ? context.netState()->isReachable() : NetState().isReachable();
    if (!reachable) netErrorAlert_ = AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"));
    return reachable;
}

void DownloadMapView::addCityFromPage(const std::string& cityName) {
    if (!checkNetwork()) return;
    addDownloadMapItemWithCityName(cityName, true);
    reloadDownloadList();
    searchCityTableView_->reloadData();
}

// ---- search ----

std::optional<bool> DownloadMapView::searchBarShouldBeginEditing(kit::SearchBar&) {
    Context::current().addRecord("MCD");
    // True between the "should begin" and "did begin" editing events; during that window a drag of
    // the city table does not hide the keyboard.
    isBeginEditing_ = true;
    // Row (0,0) must exist, so the scroll happens only for a visible, non-empty list.
    if (!searchCityTableView_->hidden && !addCityTableDataSource_->empty())
        searchCityTableView_->scrollToRow({0, 0}, kit::TableViewScrollPosition::Top, false);
    return true;
}

void DownloadMapView::searchBarTextDidBeginEditing(kit::SearchBar&) { isBeginEditing_ = false; }

void DownloadMapView::searchBarSearchButtonClicked(kit::SearchBar&) { hideKeyboard(); }

void DownloadMapView::scrollViewWillBeginDragging(kit::ScrollView& scrollView) {
    if (&scrollView == searchCityTableView_.get() && !isBeginEditing_) hideKeyboard();
}

void DownloadMapView::hideKeyboard() {
    if (searchCityBar_) searchCityBar_->resignFirstResponder();
}

void DownloadMapView::searchBarTextDidChange(kit::SearchBar&, const std::string& text) {
    // Removes any inserted province rows, so the default list is clean when the text is cleared
    // again.
    closeOpenProvince();
    if (text.empty()) {
        reloadSearchCityTableView();
        return;
    }
    std::string key = text;
    // Lowercases byte by byte, so Latin letters match whatever their case.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string cityWord = Context::current().text("city");
    if (!cityWord.empty())
        for (size_t at = key.find(cityWord); at != std::string::npos; at = key.find(cityWord))
            key.erase(at, cityWord.size());
    auto found = context_.mapEngine ? context_.mapEngine->getCitiesWithSearchKey(key) : std::nullopt;
    // No engine, no result or an empty result all show the no-result label over an empty list.
    if (!found || found->empty()) {
        searchAddCityTableDataSource_.clear();
        addCityTableDataSource_ = &searchAddCityTableDataSource_;
        searchCityTableView_->reloadData();
        showNoCityResult(true);
        return;
    }
    searchAddCityTableDataSource_ = *found;
    addCityTableDataSource_ = &searchAddCityTableDataSource_;
    showNoCityResult(false);
    searchCityTableView_->reloadData();
}

void DownloadMapView::showNoCityResult(bool show) {
    if (!noCityLabel_) return;
    // The label and the keyboard button show together while the table hides, and the other way
    // round.
    noCityLabel_->hidden = !show;
    hideKeyboardButton_->hidden = !show;
    searchCityTableView_->hidden = show;
}
