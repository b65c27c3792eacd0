/*
 * Builds and runs the city list. initWithFrame makes a foldable, searchable list that fills the
 * frame, with the view as its delegate and the shared ProvinceCityDataSource as its data source.
 * Each way of selecting a city becomes a name looked up in the data source: a search result, a
 * plain row, or a city inside an unfolded province. That name goes through choose to the weak
 * delegate. While the view is shown it observes location, and any update or failure resets the
 * located-city name and reloads row (0, 0).
 */
#include "mapdata/screens/switch_city_view.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

std::shared_ptr<SwitchCityView> SwitchCityView::initWithFrame(const kit::Rect& frame,
                                                              std::weak_ptr<SwitchCityViewDelegate> delegate,
                                                              std::shared_ptr<ProvinceCityDataSource> dataSource) {
    auto view = std::make_shared<SwitchCityView>(frame);
    view->delegate_ = std::move(delegate);
    view->dataSource_ = std::move(dataSource);
    auto list = FoldableAndSearchableListView::loadFromXIB();
    list->initialize();
    list->setFrame({0, 0, frame.size.width, frame.size.height});
    list->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    list->setDelegate(std::static_pointer_cast<FoldableAndSearchableTableDelegate>(view));
    list->setDataSource(view->dataSource_);
    // The skin is optional; without one the list keeps its default background.
    if (SkinConfigManage* skin = Context::current().skin().get()) list->backgroundColor = skin->bgColor();
    list->setSearchBarPlaceHolder(Context::current().text("querryCity"));
    list->setNoResultLabelText(Context::current().text("noCityInfo"));
    view->provinceCityListView_ = list;
    view->addSubview(list);
    return view;
}

void SwitchCityView::viewWillAppear() {
    provinceCityListView_->resetSearchResultSelected();
    // shared_from_this works here because initWithFrame creates the view with make_shared.
    LocationManager::addLocationUpdateAndFailObserver(
        std::static_pointer_cast<LocationEventHandleProtocol>(std::static_pointer_cast<SwitchCityView>(shared_from_this())));
}

// This call must pair with viewWillAppear, so the controller's lifecycle calls have to stay
// balanced.
void SwitchCityView::viewWillDisappear() { LocationManager::removeLocationUpdateAndFailObserver(this); }

void SwitchCityView::handleLocationUpdateEvent(MapPoint) { locationChanged(); }
void SwitchCityView::handleLocationFailEvent() { locationChanged(); }

void SwitchCityView::locationChanged() {
    dataSource_->resetLocationCityName();
    // Only row (0, 0) is reloaded, the row under the located-city header, not the whole list.
    provinceCityListView_->syncReloadTableAtIndexpathes({{0, 0}});
}

float SwitchCityView::subTableViewHeightForRow(kit::TableView&, kit::IndexPath) {
    // Every city row inside an unfolded province gets the list's standard row height.
    return FoldableAndSearchableListView::kRowHeight;
}

std::optional<float> SwitchCityView::heightForHeader(kit::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<kit::View> SwitchCityView::viewForHeader(kit::TableView&, int section) {
    const float width = Context::current().screenWidth();
    auto header = std::make_shared<kit::ImageView>(kit::Rect{0, 0, width, kHeaderHeight});
    header->image = Context::current().image("cellHeaderImage");
    if (SkinConfigManage* skin = Context::current().skin().get()) header->backgroundColor = skin->lightGrayColor();
    // Inset like the rows' texts, not against the screen's edge.
    auto label = std::make_shared<kit::Label>(kit::Rect{10, 0, width - 10, kHeaderHeight});
    // Section 0 gets the located-city title; every other section shares the all-cities title.
    label->text = Context::current().text(section == 0 ? "locatedCity" : "allOfCities");
    label->font = kit::Font::system(14);
    label->textColor = kit::Color::rgb(0x808080);
    header->addSubview(label);
    return header;
}

void SwitchCityView::searchableListViewDidSelectSearchTableRow(FoldableAndSearchableListView&, kit::IndexPath path) {
    choose(dataSource_->getCityNameOfSearchResultAt(path));
}

void SwitchCityView::listViewDidSelectRow(FoldableAndSearchableListView&, kit::IndexPath path) {
    // A different code is recorded for the located-city section than for the other sections,
    // before the selection is handled.
    Context::current().addRecord(path.section == 0 ? "MBB" : "MBC");
    choose(dataSource_->getCityNameAtIndexPath(path));
}

void SwitchCityView::foldableListViewDidSelectRow(FoldableAndSearchableListView&, kit::IndexPath path, int subIndex) {
    // subIndex picks the city inside the unfolded province at path.
    choose(dataSource_->getCityNameAtIndexPath(path, subIndex));
}

void SwitchCityView::choose(const std::optional<std::string>& cityName) {
    // A name the data source could not resolve stops here; an empty name still goes on, and the
    // controller ignores it.
    if (!cityName) return;
    if (auto d = delegate_.lock()) d->cellClickedWithCityName(cityName);
}
