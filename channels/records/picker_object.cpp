#include "channels/records/picker_object.h"

#include "context/auxiliary_func_alerts.h"

namespace {

const std::optional<FilterOptionValueInfo::Items>* itemsOfType(const FilterOptionValueInfo& info, int type) {
    switch (type) {
        case PickerObject::kScope: return &info.scopeFilterArray;
        case PickerObject::kType: return &info.typeFilterArray;
        case PickerObject::kSort: return &info.sortFilterArray;
        default: return nullptr;
    }
}

std::shared_ptr<FilterKeyValuePair> entry(std::optional<std::string> name, int index) {
    auto pair = std::make_shared<FilterKeyValuePair>();
    pair->name = std::move(name);
    pair->index = index;
    return pair;
}

bool isAllName(const std::optional<std::string>& name) {
    return !name || name->empty() || *name == AuxiliaryFunc::languageText("all");
}

}  // namespace

void PickerObject::parsePickerWithXarray(const Xarray* array,
                                         const FilterDictionary& filtersDic) {
    if (!array || !array->elementArray) return;
    std::vector<int> indexes;
    for (const auto& element : *array->elementArray)
        if (auto number = xobject_cast<Xint>(element)) indexes.push_back(static_cast<int>(number->value));

    mainPickerArray.clear();
    subPickerArray.clear();
    buttonTitle.reset();
    auto found = filtersDic.find(std::to_string(cityId));
    if (found == filtersDic.end() || !found->second) return;
    FilterOption& option = *found->second;
    if (!option.filterOptionValueInfo) option.reloadFilterInfo();
    if (!option.filterOptionValueInfo) return;
    const auto* list = itemsOfType(*option.filterOptionValueInfo, type);
    if (!list || !*list || indexes.empty()) return;
    const FilterOptionValueInfo::Items& items = **list;
    auto item = [&](int index) -> const FilterOptionValueItem* {
        return index >= 0 && static_cast<size_t>(index) < items.size() && items[index] ? items[index].get() : nullptr;
    };

    int current = indexes.front();
    if (const FilterOptionValueItem* chosen = item(current)) {
        buttonTitle = chosen->name;
        if (isAllName(chosen->name) && item(chosen->parent)) buttonTitle = item(chosen->parent)->name;
    }
    for (size_t n = 1; n < indexes.size(); ++n) {
        const FilterOptionValueItem* value = item(indexes[n]);
        if (!value) continue;
        if (value->parent < 0) {
            mainPickerArray.push_back(entry(value->name, indexes[n]));
            subPickerArray.emplace_back();
            if (value->parent == -1 && wantsAllRows)
                subPickerArray.back().push_back(entry(AuxiliaryFunc::languageText("all"), kAllIndex));
        } else if (!subPickerArray.empty()) {
            subPickerArray.back().push_back(entry(value->name, indexes[n]));
        }
    }
    numberOfComponents = 1;
    for (auto& subs : subPickerArray) {
        if (subs.size() == 1 && subs.front()->index == kAllIndex) subs.clear();
        if (!subs.empty()) numberOfComponents = 2;
    }
    // The current choice selects its row (and its entry in the row's second level).
    mainSelectedrow = subSelectedRow = 0;
    for (size_t row = 0; row < mainPickerArray.size(); ++row) {
        if (mainPickerArray[row]->index == current) {
            mainSelectedrow = static_cast<int>(row);
            break;
        }
        for (size_t sub = 0; sub < subPickerArray[row].size(); ++sub) {
            if (subPickerArray[row][sub]->index == current) {
                mainSelectedrow = static_cast<int>(row);
                subSelectedRow = static_cast<int>(sub);
            }
        }
    }
    lastMainSelectedrow = mainSelectedrow;
    lastSubSelectedRow = subSelectedRow;
}

int PickerObject::formatFilterOptionWithFilterOptionValueItemArray(
    const std::optional<FilterOptionValueInfo::Items>& items) const {
    if (!items || mainSelectedrow < 0 || static_cast<size_t>(mainSelectedrow) >= mainPickerArray.size()) return -1;
    const FilterKeyValuePair& main = *mainPickerArray[mainSelectedrow];
    const FilterKeyValuePair* sub = nullptr;
    const auto& subs = subPickerArray[mainSelectedrow];
    if (subSelectedRow >= 0 && static_cast<size_t>(subSelectedRow) < subs.size()) sub = subs[subSelectedRow].get();
    if (sub && !isAllName(sub->name)) return sub->index;
    bool rowSendsSub = main.index >= 0 && static_cast<size_t>(main.index) < items->size() &&
                       (*items)[main.index] && (*items)[main.index]->parent == -2;
    if (sub && rowSendsSub) return sub->index;
    return main.index;
}
