/*
 * Lists the cities where a place search found results, on top of MaskViewWithTable.
 * initWithCityList turns each city into one string row of its name and its result count in
 * full-width parentheses. Cells then show those rows left-aligned in the skin's colour.
 */
#include "search/screens/input/city_list_result_view.h"

#include <cstdio>

#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"

std::shared_ptr<CityListResultView> CityListResultView::initWithCityList(
    std::weak_ptr<MaskViewWithTableDelegate> delegate, const std::vector<std::shared_ptr<CityAndNumberResult>>& cities,
    int selectedIndex) {
    MapEngine* engine = Context::current().mapEngine().get();
    std::vector<kit::Value> rows;
    for (const auto& city : cities) {
        // With no map engine or an unknown city id, the name is empty and the row shows only the
        // count.
        std::string name = engine ? engine->getCityNameFromCityId(city->cityId).value_or("") : "";
        char count[32];
        // 32 bytes fit both three-byte full-width parentheses and any int.
        std::snprintf(count, sizeof count, "（%d）", city->resultNumberInCity);
        rows.emplace_back(name + count);
    }
    return MaskViewWithTable::initWithDelegate<CityListResultView>(std::move(delegate), std::move(rows), selectedIndex);
}

std::string CityListResultView::getTitleString() { return "在以下城市发现结果，请选择"; }

void CityListResultView::setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) {
    const auto& rows = currentTableDataSource();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    kit::Label* label = cell.textLabel();
    if (!label) return;
    // A row that holds no string shows empty text.
    const std::string* text = rows[static_cast<size_t>(indexPath.row)].string();
    label->text = text ? *text : std::string();
    label->textAlignment = kit::TextAlignment::Left;
    label->font = kit::Font::system(15);
    if (auto* skin = Context::current().skin().get()) label->textColor = skin->clearDataColor();
}
