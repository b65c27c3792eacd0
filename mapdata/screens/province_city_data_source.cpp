/*
 * Implements three table data sources: the main list, each province's nested list and the city
 * search results. The main list has section 0 holding the single located-city row and section 1
 * holding one row per engine province; municipalities neither unfold nor show an arrow. A
 * province's nested list is built on first request, sorted by city id and cached by row. Search
 * reuses one result source, which searches again for each new text. Every cell comes from
 * styledCell, which resets reused cells and adds the separator line at most once.
 */
#include "mapdata/screens/province_city_data_source.h"

#include <algorithm>

#include "context/image_often_used.h"
#include "context/location_manager.h"
#include "kit/ui/controls/label.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Marks the separator line a reused cell already has.
constexpr int kSeparatorTag = 4401;

// Uses the current skin's colour when a skin is set, otherwise the fixed fallback.
kit::Color pick(kit::Color (*from)(const SkinConfigManage&), kit::Color fallback) {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? from(*skin) : fallback;
}
kit::Color darkGray() {
    return pick([](const SkinConfigManage& s) { return s.darkGray(); }, kit::Color::rgb(0x2B2B2B));
}
kit::Color grayColor() {
    return pick([](const SkinConfigManage& s) { return s.grayColor(); }, kit::Color::rgb(0x999999));
}

// A white 15-point row with the skin's selection colour and, when asked, the 1-point line.
std::shared_ptr<kit::TableViewCell> styledCell(kit::TableView& table, const std::string& identifier,
                                               const std::string& text, kit::Color textColor, bool line) {
    // The sources reuse cells across rows, so the accessory and indentation are reset here;
    // otherwise a reused city row would keep its indent, or a province row its arrow.
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, identifier);
    cell->textLabel()->text = text;
    cell->textLabel()->font = kit::Font::system(15);
    cell->textLabel()->textColor = textColor;
    cell->backgroundColor = kit::Color::whiteColor();
    cell->setAccessoryView(nullptr);
    cell->indentationLevel = 0;
    // White at rest, the skin's selection colour only while touched.
    ViewHelper::setBgView(*cell);
    ViewHelper::setSelectedView(*cell);
    // The tag check stops a reused cell from gaining a second line; at y 44 and 1 point tall, the
    // line fills the bottom of a 45-point row.
    if (line && !cell->contentView()->viewWithTag(kSeparatorTag)) {
        auto separator = std::make_shared<kit::ImageView>(kit::Rect{0, 44, Context::current().screenWidth(), 1});
        separator->tag = kSeparatorTag;
        // Without the shared images the separator is still added, but it has no image.
        if (const auto& images = Context::current().imageOftenUsed())
            separator->image = images->lineImage;
        cell->contentView()->addSubview(separator);
    }
    return cell;
}

std::shared_ptr<kit::ImageView> dragImage(const char* key) {
    auto arrow = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 16, 16});
    arrow->image = Context::current().image(key);
    return arrow;
}

}  // namespace

// ---- nested list ----

std::shared_ptr<kit::TableViewCell> SubListDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    // Row 0 is the province and folds the list; row n shows cityList[n-1], so row 3 shows the
    // third city, and a row past the end shows empty text.
    if (path.row == 0) {
        auto cell = styledCell(table, kCellIdentifier, provinceName, darkGray(), true);
        cell->setAccessoryView(dragImage("upDragImage"));
        return cell;
    }
    const size_t index = size_t(path.row - 1);
    auto cell = styledCell(table, kCellIdentifier, index < cityList.size() ? cityList[index] : "", grayColor(), true);
    cell->indentationWidth = 20;
    cell->indentationLevel = 1;
    return cell;
}

// ---- search results ----

void CitySearchResultDataSource::setSearchText(const std::string& text) {
    searchText_ = text;
    // Without an engine the result is empty, so the table shows zero rows.
    searchResult_ = engine_ ? engine_->getCitiesWithSearchKey(text) : std::nullopt;
}

std::optional<std::string> CitySearchResultDataSource::getResultAt(kit::IndexPath path) const {
    if (!searchResult_ || path.row < 0 || path.row >= int(searchResult_->size())) return std::nullopt;
    return (*searchResult_)[size_t(path.row)];
}

int CitySearchResultDataSource::numberOfRows(kit::TableView&, int) {
    return searchResult_ ? static_cast<int>(searchResult_->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> CitySearchResultDataSource::cellForRow(kit::TableView& table,
                                                                         kit::IndexPath path) {
    return styledCell(table, kCellIdentifier, getResultAt(path).value_or(""), grayColor(), false);
}

// ---- the main list ----

ProvinceCityDataSource::ProvinceCityDataSource(std::shared_ptr<MapEngine> engine) : engine_(std::move(engine)) {
    // Without an engine the province list stays empty and only the located-city section has a row.
    if (engine_) provinces_ = engine_->getAllProvinces();
    // The municipality names are looked up as display texts, and isMunicipality compares them by
    // exact match with the engine's province names.
    for (const char* key : {"beiJing", "shangHai", "tianJin", "chongQing", "xiangGang", "aoMen"})
        municipality_.push_back(Context::current().text(key));
    resetLocationCityName();
}

bool ProvinceCityDataSource::isMunicipality(const std::string& name) const {
    return std::find(municipality_.begin(), municipality_.end(), name) != municipality_.end();
}

int ProvinceCityDataSource::numberOfRows(kit::TableView&, int section) {
    // Section 0 holds the located city; every other section holds the provinces.
    return section == 0 ? 1 : static_cast<int>(provinces_.size());
}

std::shared_ptr<kit::TableViewCell> ProvinceCityDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    if (path.section == 0) return styledCell(table, kCellIdentifier, locationCityName_, darkGray(), true);
    const std::string name =
        path.row >= 0 && path.row < int(provinces_.size()) ? provinces_[size_t(path.row)] : std::string();
    auto cell = styledCell(table, kCellIdentifier, name, darkGray(), true);
    if (!isMunicipality(name)) cell->setAccessoryView(dragImage("downDragImage"));
    return cell;
}

std::shared_ptr<SubListDataSource> ProvinceCityDataSource::subListAt(int row) {
    // Returns null for a row out of range or a municipality; otherwise the province's list is
    // built once and then served from the cache keyed by row.
    if (row < 0 || row >= int(provinces_.size()) || isMunicipality(provinces_[size_t(row)])) return nullptr;
    auto& made = provinceDataSources_[row];
    if (!made) {
        const std::string& province = provinces_[size_t(row)];
        std::vector<std::string> cities;
        if (engine_) cities = engine_->getAllCitiesOfProvince(province).value_or(std::vector<std::string>{});
        // The comparator dereferences engine_, but it only runs when there are cities, and there
        // are cities only when an engine exists.
        std::stable_sort(cities.begin(), cities.end(), [&](const std::string& a, const std::string& b) {
            return engine_->getCityIdFromCityName(a) < engine_->getCityIdFromCityName(b);
        });
        made = std::make_shared<SubListDataSource>(province, std::move(cities));
    }
    return made;
}

int ProvinceCityDataSource::getSubItemCount(kit::IndexPath path) {
    // Counts the cities only; the nested table itself adds the province row, so 5 cities give 5
    // here and 6 rows there.
    if (path.section != 1) return 0;
    auto list = subListAt(path.row);
    return list ? static_cast<int>(list->cityList.size()) : 0;
}

std::shared_ptr<kit::TableViewDataSource> ProvinceCityDataSource::getSubDataSourceAtIndexPath(kit::IndexPath path) {
    if (path.section != 1) return nullptr;
    return subListAt(path.row);
}

std::shared_ptr<SearchTableDataSource> ProvinceCityDataSource::getDataSourceBySearchText(const std::string& text) {
    // One instance is shared, so each call replaces the text and results that earlier callers also
    // see.
    if (!searchResultDataSource_) searchResultDataSource_ = std::make_shared<CitySearchResultDataSource>(engine_);
    searchResultDataSource_->setSearchText(text);
    return searchResultDataSource_;
}

void ProvinceCityDataSource::resetLocationCityName() {
    std::string name;
    Context& context = Context::current();
    if (engine_ && context.locationManager())
        name = engine_->getCityNameFromLonLat(context.locationManager()->location());
    // An empty name or the engine's unknown-city text both become the can-not-locate text.
    if (name.empty() || name == Context::current().text("unknownCity")) name = Context::current().text("canNotLocation");
    locationCityName_ = name;
}

std::optional<std::string> ProvinceCityDataSource::getCityNameOfSearchResultAt(kit::IndexPath path) {
    // Nothing until a first search has created the result source.
    return searchResultDataSource_ ? searchResultDataSource_->getResultAt(path) : std::nullopt;
}

std::optional<std::string> ProvinceCityDataSource::getCityNameAtIndexPath(kit::IndexPath path) {
    // Section 0 always names the located city, even when it holds the can-not-locate text; in
    // section 1 only a municipality names a city, because other provinces unfold instead.
    if (path.section == 0) return locationCityName_;
    if (path.row < 0 || path.row >= int(provinces_.size())) return std::nullopt;
    const std::string& name = provinces_[size_t(path.row)];
    if (isMunicipality(name)) return name;
    return std::nullopt;
}

std::optional<std::string> ProvinceCityDataSource::getCityNameAtIndexPath(kit::IndexPath path, int subIndex) {
    // subIndex counts from the first city, not from the province row of the nested table.
    auto list = path.section == 1 ? subListAt(path.row) : nullptr;
    if (!list || subIndex < 0 || subIndex >= int(list->cityList.size())) return std::nullopt;
    return list->cityList[size_t(subIndex)];
}
