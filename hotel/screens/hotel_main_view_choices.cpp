// The choice model of the hotel home screen: the stay, the value arrays and pickers of position
// and star/brand/price, the effect of each choice and the upkeep of the my-position row.
#include <algorithm>

#include "context/context.h"
#include "hotel/records/hotel_list_result.h"
#include "hotel/records/hotel_main_view_data.h"
#include "hotel/screens/hotel_main_view.h"
#include "kit/base/date_format.h"

namespace {

std::shared_ptr<FilterOptionValueItem> valueItem(std::string name, int parent) {
    auto item = std::make_shared<FilterOptionValueItem>();
    item->name = std::move(name);
    item->parent = parent;
    return item;
}

std::shared_ptr<FilterKeyValuePair> row(std::string name, int index) {
    auto pair = std::make_shared<FilterKeyValuePair>();
    pair->name = std::move(name);
    pair->index = index;
    return pair;
}

const char* const kRadiusNames[] = {"附近500米", "附近1000米", "附近2000米", "附近5000米"};

}  // namespace

// The stay is stored only in the context's shared view data; when that is absent nothing is
// written, and checkInDate() and checkOutDate() fall back to ownCheckIn_ and ownCheckOut_.
void HotelMainView::getCheckDate() {
    const auto& shared = Context::current().hotelMainViewData();
    if (!shared) return;
    const kit::Date now = kit::Date::now();
    // Before 05:00 the night that began yesterday is still the one being booked.
    if (std::stoi(kit::formatDate(now, "H")) < 5) {
        // Both dates keep the current time of day. At 03:10 the stay runs from yesterday 03:10 to
        // now.
        shared->checkInDate = now.addingSeconds(-86400);
        shared->checkOutDate = now;
    } else {
        // From 05:00 on, the stay runs from now to the same time tomorrow. At 14:00 it is today
        // 14:00 to tomorrow 14:00.
        shared->checkInDate = now;
        shared->checkOutDate = now.addingSeconds(86400);
    }
}

// Returns 0 while the context has no shared view data, and also before any city has been stored in
// it.
int HotelMainView::getCurrentHotelCityId() {
    const auto& shared = Context::current().hotelMainViewData();
    return shared ? shared->currentHotelCityId : 0;
}

void HotelMainView::setCurrentHotelCityId(int cityId) {
    if (const auto& shared = Context::current().hotelMainViewData()) shared->currentHotelCityId = cityId;
}

// Always returns four items, one per radius name in kRadiusNames order, and every item gets the
// given parent id.
FilterOptionValueInfo::Items HotelMainView::getFilterOptionValueItemArrayWithParentId(int parentId) {
    FilterOptionValueInfo::Items items;
    for (const char* name : kRadiusNames) items.push_back(valueItem(name, parentId));
    return items;
}

// The default scope array has eleven items: 0 is all area, 1 is specific position, 2–5 are its
// radii, 6 is my current position and 7–10 are its radii. A radius item's parent equals the array
// index of its owning row. This layout is why kNearbyRadiusDefault is 10 and why position indexes
// below 11 count as default positions.
void HotelMainView::defaultFilterOptionValueItemArray() {
    Context& context = Context::current();
    defaultScopeFilterOptionValueItemArray.clear();
    defaultScopeFilterOptionValueItemArray.push_back(valueItem(context.text("allArea"), -1));
    defaultScopeFilterOptionValueItemArray.push_back(valueItem(context.text("specificPosition"), -2));
    for (auto& item : getFilterOptionValueItemArrayWithParentId(1)) defaultScopeFilterOptionValueItemArray.push_back(item);
    defaultScopeFilterOptionValueItemArray.push_back(valueItem(context.text("myCurrentPosition"), -2));
    for (auto& item : getFilterOptionValueItemArrayWithParentId(6)) defaultScopeFilterOptionValueItemArray.push_back(item);
    // The type array falls back to this single unrestricted entry whenever no whole-country filter
    // version is stored.
    defaultTypeFilterOptionValueItemArray = {valueItem("不限", -1)};
}

std::optional<std::string> HotelMainView::getFilterOptionVersion(int cityId) {
    return HotelListResult::filterOptionVersion(cityId);
}

void HotelMainView::setCurrentPickerObjcetsWithScopePickerObject(const std::shared_ptr<PickerObject>& picker,
                                                                 int cityId) {
    // The scope picker is built first and the type picker is then rebuilt from the whole-country
    // filters. Passing a null picker makes the scope side use the default eleven-item array.
    setCurrentScopePickerObject(picker, cityId);
    resetCurrentTypePickerObject();
}

void HotelMainView::setCurrentScopePickerObject(const std::shared_ptr<PickerObject>& picker, int cityId) {
    // cfv records whether the city has a stored filter version. The city's stored items are looked
    // up only when the version, the picker and the city dictionary are all present.
    cfv = getFilterOptionVersion(cityId);
    FilterDictionary* cityDic = Context::current().cityFilters();
    std::optional<FilterOptionValueInfo::Items> stored;
    if (cfv && picker && cityDic) {
        auto found = cityDic->find(std::to_string(cityId));
        if (found != cityDic->end() && found->second)
            if (const auto* items = picker->itemsOfKind(found->second.get())) stored = *items;
    }
    // With a version and a picker, the stored items are used even when the city has no entry. In
    // that case the scope array becomes nullopt, and filterFinishedWithMainIndex then leaves
    // hotelPosIndex unchanged.
    if (cfv && picker) {
        scopeFilterOptionValueItemArray = stored;
        currentScopePickerObject = getScopePickerObjectWithPickerObject(picker);
    } else {
        scopeFilterOptionValueItemArray = defaultScopeFilterOptionValueItemArray;
        currentScopePickerObject = getDefaultScopePickerObjectWithCityId(cityId);
    }
    // currentScopePickerObject is non-null here, because the first branch requires a picker and
    // the second one makes a picker. The first entry of the first sub list is removed.
    auto& subs = currentScopePickerObject->subPickerArray;
    if (!subs.empty() && !subs.front().empty()) subs.front().erase(subs.front().begin());
}

// If the user has not chosen a position, the index is reset: 10 (the fourth radius under my
// current position) inside the device's city, otherwise 0 (all area).
std::shared_ptr<PickerObject> HotelMainView::getDefaultScopePickerObjectWithCityId(int cityId) {
    const bool inCity = isMyCity(cityId);
    if (!positionSelected) hotelPosIndex = inCity ? kNearbyRadiusDefault : 0;
    std::vector<int64_t> indexes;
    // The index list holds the selected position and a 0. In the device's city it also lists 6–10,
    // the my-position row and its radii. An index of 11 or more gives an empty list.
    if (hotelPosIndex < 11) {
        indexes = {hotelPosIndex, 0};
        if (inCity) indexes.insert(indexes.end(), {6, 7, 8, 9, 10});
    }
    return std::make_shared<PickerObject>(cityId, PickerObject::kScope, indexes, defaultScopeFilterOptionValueItemArray,
                                          false);
}

// A picker with no sub lists is returned as it is. Otherwise every sub entry whose index is above
// 11 is copied as a kAllIndex row onto the end of the first sub list. The copies go into the same
// picker object, which is then returned.
std::shared_ptr<PickerObject> HotelMainView::getScopePickerObjectWithPickerObject(const std::shared_ptr<PickerObject>& picker) {
    if (!picker || picker->subPickerArray.empty()) return picker;
    PickerObject::Entries copies;
    for (const auto& subs : picker->subPickerArray)
        for (const auto& sub : subs)
            if (sub && sub->index != PickerObject::kAllIndex && sub->index > 11) copies.push_back(row(sub->name.value_or(""), PickerObject::kAllIndex));
    auto& first = picker->subPickerArray.front();
    first.insert(first.end(), copies.begin(), copies.end());
    return picker;
}

std::optional<FilterOptionValueInfo::Items> HotelMainView::getTypeFilterValueItemArrayWithFilterDics(
    const FilterDictionary* dictionary) {
    // Returns nullopt when the dictionary, the whole-country entry or its value info is missing.
    // The value info is reloaded once before giving up.
    if (!dictionary) return std::nullopt;
    auto found = dictionary->find(std::to_string(FilterOption::kWholeCountry));
    if (found == dictionary->end() || !found->second) return std::nullopt;
    FilterOption& option = *found->second;
    if (!option.filterOptionValueInfo) option.reloadFilterInfo();
    if (!option.filterOptionValueInfo) return std::nullopt;
    return option.filterOptionValueInfo->typeFilterArray;
}

// hotelFilterIndex is reset to 0 when it points past the array end. The result is the selected
// index followed by every position: for three items with index 2 it is {2, 0, 1, 2}. An empty
// array gives {}.
std::vector<int64_t> HotelMainView::getTypeIndexArray(const FilterOptionValueInfo::Items& array) {
    if (hotelFilterIndex >= static_cast<int>(array.size())) hotelFilterIndex = 0;
    if (array.empty()) return {};
    std::vector<int64_t> indexes{hotelFilterIndex};
    for (size_t n = 0; n < array.size(); ++n) indexes.push_back(static_cast<int64_t>(n));
    return indexes;
}

void HotelMainView::resetCurrentTypePickerObject() {
    nfv = getFilterOptionVersion(FilterOption::kWholeCountry);
    // With a whole-country version, the hotel filters are used, and the result may be nullopt.
    // When it is nullopt, an empty list supplies the indexes.
    if (nfv) typeFilterOptionValueItemArray = getTypeFilterValueItemArrayWithFilterDics(Context::current().hotelFilters());
    else typeFilterOptionValueItemArray = defaultTypeFilterOptionValueItemArray;
    const FilterOptionValueInfo::Items none;
    const auto indexes = getTypeIndexArray(typeFilterOptionValueItemArray ? *typeFilterOptionValueItemArray : none);
    currentTypePickerObject = std::make_shared<PickerObject>(FilterOption::kWholeCountry, PickerObject::kType, indexes,
                                                             typeFilterOptionValueItemArray, true);
}

// The picker computes the index. The button title changes only when that index lies inside the
// array, but the index is returned as computed, even a negative one.
int HotelMainView::setFltIndexWithPickerObject(PickerObject& picker,
                                               const std::optional<FilterOptionValueInfo::Items>& array) {
    const int index = picker.formatFilterOptionWithFilterOptionValueItemArray(array);
    if (index >= 0 && array && static_cast<size_t>(index) < array->size())
        picker.setButtonTitle((*array)[static_cast<size_t>(index)]->name);
    return index;
}

// Returns false when the device position is invalid or there is no map engine. With either
// missing, the my-position row is treated as out of city.
bool HotelMainView::isMyCity(int cityId) {
    Context& context = Context::current();
    const MapPoint here = context.deviceLocation();
    if (!Context::isValidPosition(here) || !context.mapEngine()) return false;
    return context.mapEngine()->getCityIdFromLonLat(here) == cityId;
}

// Rows are matched by the localized "myCurrentPosition" text, so the search depends on the same
// text being used when the row is inserted. Returns -1 when no row matches.
int HotelMainView::getMyCurrentPositionIndex(const PickerObject::Entries& mainRows) {
    const std::string name = Context::current().text("myCurrentPosition");
    for (size_t n = 0; n < mainRows.size(); ++n)
        if (mainRows[n] && mainRows[n]->name == name) return static_cast<int>(n);
    return -1;
}

// With a base of 7 the rows are numbered 7–10, the same indexes the default array gives the radii
// under my current position.
PickerObject::Entries HotelMainView::getNearByFilterItemArrayWithIndex(int firstValue) {
    PickerObject::Entries rows;
    for (int n = 0; n < 4; ++n) rows.push_back(row(kRadiusNames[n], firstValue + n));
    return rows;
}

void HotelMainView::addMyCurrentPositionFilterItem() {
    PickerObject& picker = *currentScopePickerObject;
    // The row goes in at slot 1, or at slot 0 when the main list is empty. The sub lists are
    // padded so that the same slot is valid for them.
    const size_t at = std::min<size_t>(1, picker.mainPickerArray.size());
    picker.mainPickerArray.insert(picker.mainPickerArray.begin() + static_cast<long>(at),
                                  row(Context::current().text("myCurrentPosition"), 6));
    if (picker.subPickerArray.size() < at) picker.subPickerArray.resize(at);
    picker.subPickerArray.insert(picker.subPickerArray.begin() + static_cast<long>(at), getNearByFilterItemArrayWithIndex(7));
    picker.numberOfComponents = 2;
    // A selected main row at 1 or beyond moves down one, so it keeps pointing at the entry it
    // pointed at before.
    if (picker.mainSelectedrow > 0) ++picker.mainSelectedrow;
}

// An index out of range returns false and changes nothing. The result is whether the selected main
// row was 1, the slot addMyCurrentPositionFilterItem uses. Selections after it move back one.
bool HotelMainView::removeMyCurrentPositionFilterItemWithIndex(int index) {
    PickerObject& picker = *currentScopePickerObject;
    if (index < 0 || static_cast<size_t>(index) >= picker.mainPickerArray.size()) return false;
    picker.mainPickerArray.erase(picker.mainPickerArray.begin() + index);
    if (static_cast<size_t>(index) < picker.subPickerArray.size())
        picker.subPickerArray.erase(picker.subPickerArray.begin() + index);
    const bool wasSelected = picker.mainSelectedrow == 1;
    if (picker.mainSelectedrow > 1) --picker.mainSelectedrow;
    return wasSelected;
}

bool HotelMainView::refreshMyPositionRowAfterList() {
    if (!currentScopePickerObject) return false;
    PickerObject& picker = *currentScopePickerObject;
    const int at = getMyCurrentPositionIndex(picker.mainPickerArray);
    // Inside the city, the row is added if it is missing. A position the user chose is kept;
    // otherwise the fourth radius (index 10) is selected and the result is true.
    if (isMyCity(hotelCityId)) {
        if (at < 0) addMyCurrentPositionFilterItem();
        if (positionSelected) return false;
        hotelPosIndex = kNearbyRadiusDefault;
        picker.setMainSelectedrow(1);
        picker.setSubSelectedRow(3);
        picker.setButtonTitle(std::string(kRadiusNames[3]));
        return true;
    }
    // Outside the city, the row is removed. A chosen position survives only if it was not on the
    // removed row; otherwise the choice goes back to all area.
    const bool removedSelected = at >= 0 && removeMyCurrentPositionFilterItemWithIndex(at);
    if (positionSelected && !removedSelected) return false;
    hotelPosIndex = 0;
    picker.setMainSelectedrow(0);
    picker.setSubSelectedRow(0);
    return true;
}

void HotelMainView::completeRadiusRows() {
    if (!currentScopePickerObject) return;
    PickerObject& picker = *currentScopePickerObject;
    const int at = getMyCurrentPositionIndex(picker.mainPickerArray);
    if (at < 0 || static_cast<size_t>(at) >= picker.subPickerArray.size()) return;
    // Only a radius list with three entries or fewer is replaced by the four rows numbered 7–10. A
    // longer list is left as it is.
    if (picker.subPickerArray[static_cast<size_t>(at)].size() <= 3)
        picker.subPickerArray[static_cast<size_t>(at)] = getNearByFilterItemArrayWithIndex(7);
}

void HotelMainView::resetChoicesForNewCity() {
    // These fields must be cleared before the rebuild, because
    // getDefaultScopePickerObjectWithCityId reads positionSelected and hotelPosIndex. With
    // positionSelected false, the index is recomputed from isMyCity.
    hotelPosIndex = 0;
    scopeName.reset();
    specifyPoi.reset();
    hotelFilterIndex = 0;
    positionSelected = false;
    setCurrentPickerObjcetsWithScopePickerObject(nullptr, hotelCityId);
}

void HotelMainView::filterFinishedWithMainIndex(int mainIndex, int subIndex) {
    // The panel is released first. The position counts as chosen even when there is no picker or
    // scope array to take the indexes from.
    positionController_.reset();
    if (currentScopePickerObject) {
        currentScopePickerObject->setMainSelectedrow(mainIndex);
        currentScopePickerObject->setSubSelectedRow(subIndex);
        if (scopeFilterOptionValueItemArray) {
            hotelPosIndex = setFltIndexWithPickerObject(*currentScopePickerObject, scopeFilterOptionValueItemArray);
            specifyPoi.reset();
            scopeName.reset();
        }
    }
    positionSelected = true;
    refreshMainView();
}

void HotelMainView::filterFinishedWithFilterIndex(int filterIndex, const std::string& filterName) {
    positionController_.reset();
    if (currentScopePickerObject) {
        PickerObject& picker = *currentScopePickerObject;
        int foundMain = 0, foundSub = 0;
        bool found = false;
        // The search starts at main row 1 and sub entry 1, so the first main row and the first
        // entry of each sub list are skipped. If no entry matches, the picker shows 0/0, but
        // scopeName and hotelPosIndex still take the given values.
        for (size_t m = 1; m < picker.mainPickerArray.size() && !found; ++m) {
            if (m >= picker.subPickerArray.size()) break;
            const auto& subs = picker.subPickerArray[m];
            for (size_t s = 1; s < subs.size(); ++s) {
                if (subs[s] && subs[s]->name == filterName) {
                    foundMain = static_cast<int>(m);
                    foundSub = static_cast<int>(s);
                    found = true;
                    break;
                }
            }
        }
        picker.setMainSelectedrow(foundMain);
        picker.setSubSelectedRow(foundSub);
    }
    scopeName = filterName;
    hotelPosIndex = filterIndex;
    specifyPoi.reset();
    positionSelected = true;
    refreshMainView();
}

void HotelMainView::filterFinishedWithPosition(const std::shared_ptr<Poi>& poi) {
    positionController_.reset();
    // A null poi keeps the previous specifyPoi and index. It still clears scopeName and marks the
    // position as chosen.
    if (poi) {
        specifyPoi = poi;
        if (currentScopePickerObject) {
            currentScopePickerObject->setMainSelectedrow(0);
            currentScopePickerObject->setSubSelectedRow(0);
        }
        hotelPosIndex = 0;
    }
    scopeName.reset();
    positionSelected = true;
    refreshMainView();
}

void HotelMainView::selectMainIndexSubIndex(int mainIndex, int subIndex) {
    // The filter index is derived only when a type array exists. The star panel is released
    // whether or not there is a picker.
    if (currentTypePickerObject) {
        currentTypePickerObject->setSubSelectedRow(subIndex);
        currentTypePickerObject->setMainSelectedrow(mainIndex);
        if (typeFilterOptionValueItemArray)
            hotelFilterIndex = setFltIndexWithPickerObject(*currentTypePickerObject, typeFilterOptionValueItemArray);
    }
    starLevelView_.reset();
    refreshMainView();
}

void HotelMainView::okButtonClickedWithCheckInDate(kit::Date in, kit::Date out) {
    // The stay is written to the same place checkInDate() and checkOutDate() read from first.
    if (const auto& shared = Context::current().hotelMainViewData()) {
        shared->checkInDate = in;
        shared->checkOutDate = out;
    } else {
        ownCheckIn_ = in;
        ownCheckOut_ = out;
    }
    refreshMainView();
}

std::string HotelMainView::positionText() const {
    // Precedence is the chosen poi, then a named scope, then the picker's button title (only for a
    // nonzero index), and finally the all-area text.
    if (specifyPoi) return specifyPoi->name;
    if (scopeName) return *scopeName;
    if (hotelPosIndex != 0 && currentScopePickerObject && currentScopePickerObject->buttonTitle)
        return *currentScopePickerObject->buttonTitle;
    return Context::current().text("allArea");
}

std::string HotelMainView::typeText() const {
    // Returns an empty string when there is no type picker or no button title.
    return currentTypePickerObject ? currentTypePickerObject->buttonTitle.value_or("") : "";
}

kit::Date HotelMainView::checkInDate() const {
    const auto& shared = Context::current().hotelMainViewData();
    // Falls back to ownCheckIn_ when there is no shared data or its check-in date is unset.
    return shared && shared->checkInDate ? *shared->checkInDate : ownCheckIn_;
}

kit::Date HotelMainView::checkOutDate() const {
    const auto& shared = Context::current().hotelMainViewData();
    return shared && shared->checkOutDate ? *shared->checkOutDate : ownCheckOut_;
}
