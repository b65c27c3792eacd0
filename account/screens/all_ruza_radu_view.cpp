/*
 * Builds one tab of the reviews screen and passes table events between the table and its owner.
 * create decides once, from the data source's section count at that moment, whether the tab shows
 * a no-record picture or a pull table. The table takes this view as its delegate and the owner as
 * the delegate told when scrolling reaches the bottom. Row heights and header text come from the
 * data source, and selections and drags are forwarded.
 */
#include "account/screens/all_ruza_radu_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/lists/no_record_view.h"

std::shared_ptr<AllRuzaRaduView> AllRuzaRaduView::create(const kit::Rect& frame,
                                                         std::weak_ptr<AllRuzaRaduViewDelegate> delegate,
                                                         std::shared_ptr<AllRuzaRaduDataSource> dataSource) {
    auto view = std::make_shared<AllRuzaRaduView>(frame);
    view->delegate = delegate;
    view->dataSource = std::move(dataSource);
    const kit::Rect whole{0, 0, frame.size.width, frame.size.height};
    // No sections means no reviews, so only the picture is added and tableViewPull stays null; the
    // methods below then do nothing to a table.
    if (view->dataSource->sectionCount() < 1) {
        view->noRecordView = std::make_shared<NoRecordView>(whole, 0, "noRuzaRaduRecordImage",
                                                            view->dataSource->getNoResultTipMessage());
        view->addSubview(view->noRecordView);
        return view;
    }
    auto table = std::make_shared<UITableViewPull>(whole);
    table->tableDelegate = view;
    table->dataSource = view->dataSource;
    table->scrollBottomDelegate = delegate;
    table->setNeedFooterView(true);
    AuxiliaryFunc::setExtraCellLineHidden(table.get());
    view->tableViewPull = table;
    view->addSubview(table);
    return view;
}

void AllRuzaRaduView::resetTable() {
    // Runs without reconsider, so a mode-2 layout stays; a view built with only the picture gets
    // no table from this.
    dataSource->setTableMode();
    if (tableViewPull) tableViewPull->reloadData();
}

std::optional<float> AllRuzaRaduView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return dataSource->getHeightForRowAtIndexPath(path);
}

std::shared_ptr<kit::View> AllRuzaRaduView::viewForHeader(kit::TableView&, int section) {
    Context& context = Context::current();
    // The header is screen-wide and kHeaderHeight tall, matching heightForHeader.
    auto header = kit::make<kit::ImageView>(kit::Rect{0, 0, context.screenWidth(), AllRuzaRaduDataSource::kHeaderHeight});
    header->image = context.image("cellHeaderImage");
    auto label = kit::make<kit::Label>(header->bounds());
    label->text = dataSource->getHeaderTextInSection(section);
    label->backgroundColor = kit::Color::clear();
    label->font = kit::Font::system(12);
    header->addSubview(label);
    return header;
}

void AllRuzaRaduView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The row is deselected without animation before the owner is told, so no row stays
    // highlighted.
    table.deselectRow(path, false);
    if (auto d = delegate.lock()) d->didSelectIndexPath(path, table, *this);
}

void AllRuzaRaduView::scrollViewDidScroll(kit::ScrollView&) {
    // Forwarded to the pull table's own refresh handling; nothing happens when the tab shows only
    // the picture.
    if (tableViewPull) tableViewPull->egoRefreshScrollViewDidScroll();
}

void AllRuzaRaduView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (tableViewPull) tableViewPull->egoRefreshScrollViewDidEndDragging();
}
