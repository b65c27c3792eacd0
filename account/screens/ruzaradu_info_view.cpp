#include "account/screens/ruzaradu_info_view.h"

#include "account/screens/ruza_radu_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/poi.h"
#include "search/requests/poi_statistics_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"

std::shared_ptr<RuzaraduInfoView> RuzaraduInfoView::create(const kit::Rect& rect, std::shared_ptr<RuzaRadu> ruzaradu,
                                                           std::weak_ptr<RuzaRaduInfoViewDelegate> delegate) {
    auto view = std::make_shared<RuzaraduInfoView>(rect);
    view->ruzaradu = std::move(ruzaradu);
    view->delegate = std::move(delegate);
    view->tableViewDataSource = std::make_shared<TableCellViewDataSource>();
    view->tableViewDataSource->addCellView(createTitleCell(*view->ruzaradu, rect.size.width));
    view->tableViewDataSource->addCellView(createContentCell(view->ruzaradu, rect.size.width));
    view->tableView = std::make_shared<CellTableView>(kit::Rect{0, 0, rect.size.width, 0});
    view->tableView->backgroundColor = kit::Color::whiteColor();
    view->tableView->setScrollEnabled(false);
    view->tableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    view->tableView->dataSource = view->tableViewDataSource;
    view->tableView->tableDelegate = view;
    view->tableView->sizeToFit();
    view->lastViewRect = view->tableView->frame();
    view->addSubview(view->tableView);
    kit::Rect f = rect;
    f.size.height = view->lastViewRect.maxY();
    view->setFrame(f);
    return view;
}

std::shared_ptr<kit::TableViewCell> RuzaraduInfoView::createTitleCell(const RuzaRadu& ruzaradu, float width) {
    Context& context = Context::current();
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setFrame({0, 0, width, 44});
    cell->textLabel()->text = ruzaradu.poiName.value_or("");
    cell->textLabel()->font = kit::Font::system(16);
    if (context.skin()) cell->textLabel()->textColor = context.skin()->darkGray();
    cell->setAccessoryType(kit::TableViewCellAccessory::DisclosureIndicator);
    ViewHelper::setSelectedView(*cell);
    auto line = kit::make<kit::ImageView>(kit::Rect{0, 43, width, 1});
    line->image = BaseViewController::getStrechableImageWithName("lineImage");
    cell->contentView()->addSubview(line);
    return cell;
}

std::shared_ptr<kit::TableViewCell> RuzaraduInfoView::createContentCell(const std::shared_ptr<RuzaRadu>& ruzaradu,
                                                                        float width) {
    auto review = RuzaRaduView::create(ruzaradu, RuzaRaduView::kFullText, true, width);
    auto cell = TableCellViewFactory::createCellViewWithContentView(review);
    ViewHelper::setSelectedView(*cell);
    cell->contentView()->backgroundColor = kit::Color::whiteColor();
    return cell;
}

std::optional<float> RuzaraduInfoView::heightForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = tableViewDataSource->cellAtIndex(static_cast<size_t>(path.row));
    return cell ? cell->frame().size.height : 0.f;
}

std::shared_ptr<kit::View> RuzaraduInfoView::viewForHeader(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> RuzaraduInfoView::viewForFooter(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

void RuzaraduInfoView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (!ruzaradu) return;
    Context& context = Context::current();
    const bool reviewRow = path.row == 1;
    if (ruzaradu->status < 0) {
        AuxiliaryFunc::showOkAlertViewWithMessage(context.text(reviewRow ? "invalidatePoiCannotEdit" : "poiInvalidate"));
        return;
    }
    const std::string name = ruzaradu->poiName.value_or("");
    if (reviewRow) {
        if (!name.empty()) context.addRecord("MTB-" + name);
        if (auto d = delegate.lock()) d->didSelectRuzaRaduInfoViewContentCell(ruzaradu);
        return;
    }
    if (!ruzaradu->poiUid || ruzaradu->poiUid->empty()) return;
    if (!name.empty()) context.addRecord("MTA-" + name);
    auto poi = std::make_shared<Poi>();
    poi->setUuid(*ruzaradu->poiUid);
    poi->setIndex(tag);
    poi->setCityId(std::atoi(ruzaradu->cityId.value_or("0").c_str()));
    if (const auto& statistics = context.poiStatisticsRequest())
        statistics->sendPoiStatisticsRequest(tag, -1, *ruzaradu->poiUid, "MT");
    if (auto d = delegate.lock()) d->didSelectRuzaRaduInfoViewTitleCell(poi);
}
