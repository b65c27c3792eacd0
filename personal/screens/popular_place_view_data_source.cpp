#include "personal/screens/popular_place_view_data_source.h"

#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "personal/stores/popular_place_object_manager.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "context/skin_config_manage.h"

int PopularPlaceViewDataSource::numberOfRows(kit::TableView&, int section) {
    if (section != 0) return 0;
    return static_cast<int>(PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getAllObjectCount());
}

std::shared_ptr<kit::TableViewCell> PopularPlaceViewDataSource::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Value1, "popularPlaceCell");
    ViewHelper::setSelectedView(*cell);
    auto place = PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(
        static_cast<size_t>(path.row));
    cell->textLabel()->text = kLabel;
    cell->textLabel()->font = kit::Font::system(15);
    bool set = place && !place->addr.empty();
    cell->detailTextLabel()->text = set ? place->addr : std::string(kHint);
    cell->detailTextLabel()->font = kit::Font::system(15);
    if (auto* skin = Context::current().skin().get())
        cell->detailTextLabel()->textColor = set ? skin->boldContentFontColor() : skin->grayColor();
    return cell;
}
