#include "personal/screens/bookmark_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/stores/bookmark_decoding.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "search/records/poi.h"
#include "search/requests/poi_statistics_request.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"
#include "ui/base/screen_openers.h"
#include "ui/base/shadow_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/lists/no_record_view.h"

namespace {

constexpr const char* kCellIdentifier = "sectionsTableIdentifier";

const char* clearMessage(int type, int segment) {
    if (type == 0) return segment == 0 ? "确定删除所有收藏的地点？" : "确定删除所有收藏的交通？";
    return segment == 0 ? "确定删除所有的地点浏览记录？" : "确定删除所有的交通浏览记录？";
}

const char* routeImageName(const TrafficRecord& record) {
    if (std::holds_alternative<std::shared_ptr<BusLine>>(record)) return "busBookmarkImage";
    switch (std::get<std::shared_ptr<TrafficPlan>>(record)->trafficPlanType) {
        case 2: return "busBookmarkImage";
        case 3: return "carBookmarkImage";
        case 1: return "footBookmarkImage";
        default: return nullptr;
    }
}

}  // namespace

BookmarkView::BookmarkView(int type) : type_(type) {}

std::shared_ptr<BookmarkView> BookmarkView::initWithType(int type) {
    auto screen = std::make_shared<BookmarkView>(type);
    screen->makeAliasEditor();
    return screen;
}

std::shared_ptr<RecentBrowserView> RecentBrowserView::initWithType(int) {
    auto screen = std::make_shared<RecentBrowserView>();
    screen->makeAliasEditor();
    return screen;
}

void BookmarkView::makeAliasEditor() {
    auto self = std::static_pointer_cast<BookmarkView>(shared_from_this());
    editAliasView_ = EditAliasView::initWithTarget(std::static_pointer_cast<EditAliasViewTarget>(self));
}

const std::shared_ptr<PoiBookMark>& BookmarkView::placeStore() const {
    Context& c = Context::current();
    return type_ == 0 ? c.poiBookMark() : c.poiRecentBrowser();
}

const std::shared_ptr<TrafficBookmark>& BookmarkView::routeStore() const {
    Context& c = Context::current();
    return type_ == 0 ? c.trafficBookMark() : c.trafficRecentBrowser();
}

Bookmark* BookmarkView::delegate() const {
    if (selected_ == 0) return placeStore().get();
    return routeStore().get();
}

std::string BookmarkView::code(const char* suffix) const { return std::string(type_ == 0 ? "MD" : "ME") + suffix; }

int BookmarkView::getSelectIndex() const {
    if (placeStore() && placeStore()->count() > 0) return 0;
    if (routeStore() && routeStore()->count() > 0) return 1;
    return 0;
}

void BookmarkView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    SkinConfigManage* skin = c.skin().get();
    const float width = c.screenWidth(), height = c.screenHeight();
    if (!editAliasView_) makeAliasEditor();
    setTitle(c.text(type_ == 0 ? "bookmark" : "recentBrowse"));
    view()->backgroundColor = kit::Color::whiteColor();
    setRightButtonItemWithImage(c.image("trashImage"));

    const kit::Rect listFrame(0, kBarHeight, width, height - 2 * kBarHeight);
    auto self = std::static_pointer_cast<BookmarkView>(shared_from_this());
    auto makeTable = [&] {
        auto table = kit::make<kit::TableView>(listFrame);
        table->backgroundColor = kit::Color::whiteColor();
        table->separatorStyle = kit::TableViewSeparatorStyle::None;
        if (skin) table->separatorColor = skin->borderColor();
        table->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
        table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
        AuxiliaryFunc::setExtraCellLineHidden(table.get());
        view()->addSubview(table);
        return table;
    };
    baseTableView = makeTable();
    trafficTableView_ = makeTable();

    auto emptyView = [&](const char* imageName, const std::string& text) {
        auto empty = std::make_shared<NoRecordView>(listFrame, -22.5f, imageName, text);
        empty->backgroundColor = kit::Color::whiteColor();
        view()->addSubview(empty);
        return empty;
    };
    const std::string poiText = type_ == 1 ? c.text("noRecentBrowserRecord")
                                           : c.text("noBookmarkRecord") + "\n" + c.text("noPoiBookmarkRecord");
    const std::string routeText = type_ == 1 ? c.text("noRecentBrowserRecord")
                                             : c.text("noBookmarkRecord") + "\n" + c.text("noTrafficBookmarkRecord");
    noPoiRecordView_ = emptyView("noPoiBookmarkRecordImage", poiText);
    noTrafficRecordView_ = emptyView("noTrafficBookmarkRecordImage", routeText);

    switchView_ = std::make_shared<ShadowView>(kit::Rect(0, 0, width, kBarHeight), 1);
    segmentedControl_ = CustomSegmentedControl::initWithFrame(kit::Rect(0, 0, width, kBarHeight), 2);
    const char* titles[] = {"place", "traffic"};
    const char* selectedImages[] = {"poiBookmarkSelectedImage", "trafficBookmarkSelectedImage"};
    const char* normalImages[] = {"poiBookmarkImage", "trafficBookmarkImage"};
    for (int i = 0; i < 2; ++i) {
        segmentedControl_->setButtonTitle(c.text(titles[i]), i);
        segmentedControl_->setButtonSelectedImage(c.image(selectedImages[i]), c.image(normalImages[i]), i);
        segmentedControl_->setButtonTitleFont(kit::Font::system(15), i);
        if (skin) segmentedControl_->setButtonTitleColor(skin->boldContentFontColor(), i);
    }
    segmentedControl_->addTarget(self, &BookmarkView::segmentAction);
    switchView_->addSubview(segmentedControl_);
    view()->addSubview(switchView_);

    segmentedControl_->setSelectedSegmentIndex(getSelectIndex());
    segmentAction(*segmentedControl_);
}

void BookmarkView::segmentAction(CustomSegmentedControl& control) {
    const int index = control.getSelectedSegmentIndex();
    if (index == 0 || index == 1) {
        Context::current().addRecord(code(index == 0 ? "D" : "E"));
        selected_ = index;
    }
    setViewState();
}

void BookmarkView::setViewState() {
    if (!baseTableView || !trafficTableView_) return;
    const bool places = selected_ == 0;
    auto& table = places ? baseTableView : trafficTableView_;
    auto& otherTable = places ? trafficTableView_ : baseTableView;
    auto& empty = places ? noPoiRecordView_ : noTrafficRecordView_;
    auto& otherEmpty = places ? noTrafficRecordView_ : noPoiRecordView_;
    Bookmark* store = delegate();
    otherTable->hidden = true;
    if (store && store->count() > 0) {
        setRightButtonItemEnabled(true);
        empty->hidden = true;
        otherEmpty->hidden = true;
        table->hidden = false;
        table->reloadData();
        view()->bringSubviewToFront(table.get());
    } else {
        setRightButtonItemEnabled(false);
        table->hidden = true;
        empty->hidden = false;
        otherEmpty->hidden = true;
        view()->bringSubviewToFront(empty.get());
    }
    if (switchView_) view()->bringSubviewToFront(switchView_.get());
}

void BookmarkView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    setViewState();
}

void BookmarkView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord(type_ == 0 ? "MD" : "ME");
}

void BookmarkView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord(code("K"));
}

int BookmarkView::numberOfRows(kit::TableView& table, int) {
    if (isPlaceTable(table)) return placeStore() ? static_cast<int>(placeStore()->count()) : 0;
    return routeStore() ? static_cast<int>(routeStore()->count()) : 0;
}

std::shared_ptr<kit::TableViewCell> BookmarkView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    Context& c = Context::current();
    SkinConfigManage* skin = c.skin().get();
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    std::shared_ptr<kit::Button> rename;
    if (!cell) {
        cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->textLabel()->font = kit::Font::system(13);
        if (skin) cell->textLabel()->textColor = skin->boldContentFontColor();
        auto selected = kit::make<kit::View>(cell->bounds());
        if (skin) selected->backgroundColor = skin->cellSelectedColor();
        cell->setSelectedBackgroundView(selected);
        auto image = c.image("modifyNickImage");
        const kit::Size size = image ? image->size() : kit::Size{};
        rename = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, size.width, size.height));
        if (image) rename->setBackgroundImage(image);
        rename->setTitleColor(kit::Color::clear());
        rename->addTarget(std::static_pointer_cast<BookmarkView>(shared_from_this()), &BookmarkView::editAliasButtonClicked,
                          kit::ControlEventTouchUpInside);
        cell->setAccessoryView(rename);
        auto line = kit::make<kit::ImageView>(kit::Rect(0, kRowHeight - 1, c.screenWidth(), 1));
        if (auto lineImage = c.image("lineImage")) line->image = lineImage->stretchable(1, 0);
        cell->addSubview(line);
    } else {
        rename = std::dynamic_pointer_cast<kit::Button>(cell->accessoryView());
    }

    const size_t count = isPlaceTable(table) ? placeStore()->count() : routeStore()->count();
    if (path.row < 0 || static_cast<size_t>(path.row) >= count) return cell;
    const size_t index = count - 1 - static_cast<size_t>(path.row);
    std::string text;
    std::shared_ptr<kit::Image> image;
    if (isPlaceTable(table)) {
        Poi& poi = *placeStore()->recordArray()[index];
        text = placeStore()->aliasOf(poi).value_or(poi.name);
        image = c.image("starImage");
    } else {
        const TrafficRecord& record = routeStore()->recordArray()[index];
        if (const char* name = routeImageName(record)) image = c.image(name);
        if (auto alias = routeStore()->aliasOf(record)) {
            text = *alias;
        } else if (auto* line = std::get_if<std::shared_ptr<BusLine>>(&record)) {
            text = (*line)->lineName;
        } else {
            const TrafficPlan& plan = *std::get<std::shared_ptr<TrafficPlan>>(record);
            text = plan.startName.value_or("") + " → " + plan.endName.value_or("");
        }
    }
    cell->textLabel()->text = text;
    cell->imageView()->image = image;
    if (rename) {
        rename->setTitle(text);
        rename->tag = static_cast<int>(index);
    }
    return cell;
}

std::optional<std::string> BookmarkView::titleForDeleteConfirmation(kit::TableView&, kit::IndexPath) {
    return Context::current().text("delete");
}

void BookmarkView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    const int count = numberOfRows(table, 0);
    const int index = count - 1 - path.row;
    if (path.row < 0 || index < 0 || index >= count) return;
    if (isPlaceTable(table))
        openPlace(index, path.row);
    else
        openRoute(index);
}

void BookmarkView::push(const std::shared_ptr<BaseViewController>& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void BookmarkView::openPlace(int index, int row) {
    Context& c = Context::current();
    auto poi = placeStore()->recordArray()[static_cast<size_t>(index)];
    if (!poi) return;
    c.addRecord(code("F"));
    poi->setIndex(row);
    // A body that does not read opens nothing and keeps the record.
    if (!readableBookmarkedPoi(*poi)) return;
    if (!poi->uuid || poi->uuid->empty()) {
        deleteRecord(row);
        return;
    }
    if (const auto& engine = c.mapEngine()) poi->setCityId(engine->getCityIdFromLonLat({poi->location.x, poi->location.y}));
    poi->setIsNewwest(false);
    if (const auto& statistics = c.poiStatisticsRequest())
        statistics->sendPoiStatisticsRequest(poi->index, -1, *poi->uuid, type_ == 0 ? "MD" : "ME");
    const auto& openers = c.screenOpeners();
    if (openers && openers->makeBookmarkedPlaceLoading) push(openers->makeBookmarkedPlaceLoading(poi));
}

void BookmarkView::openRoute(int index) {
    Context& c = Context::current();
    const TrafficRecord record = routeStore()->recordArray()[static_cast<size_t>(index)];
    const auto& openers = c.screenOpeners();
    if (auto* held = std::get_if<std::shared_ptr<BusLine>>(&record)) {
        if (!*held) return;
        c.addRecord(code("G"));
        if (!decodeBookmarkedBusLine(**held)) return;
        if (openers && openers->makeBuslineDetail) push(openers->makeBuslineDetail(*held));
        return;
    }
    const auto& stored = std::get<std::shared_ptr<TrafficPlan>>(record);
    if (!stored || !stored->base64Data) return;
    auto plan = decodeBookmarkedPlan(*stored);
    if (plan && openers && openers->makeTrafficPlanDetail) push(openers->makeTrafficPlanDetail(plan));
}

void BookmarkView::deleteRecord(int row) {
    Bookmark* store = delegate();
    if (store && row >= 0) store->deleteRecordWithIndex(static_cast<int>(store->count()) - 1 - row);
    setViewState();
}

void BookmarkView::deleteAllRecord() {
    if (Bookmark* store = delegate()) store->deleteAllRecord();
    setViewState();
}

void BookmarkView::rightButtonItemClicked(kit::Control*) {
    Context& c = Context::current();
    c.addRecord(code("A"));
    const std::string cancel = c.text("cancel");
    clearAlert_ = kit::AlertView::create("", clearMessage(type_, selected_),
                                         std::static_pointer_cast<kit::AlertViewDelegate>(
                                             std::static_pointer_cast<BookmarkView>(shared_from_this())),
                                         &cancel, {c.text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(clearAlert_);
}

void BookmarkView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (&alert != clearAlert_.get()) return;
    if (index == 1) {
        deleteAllRecord();
        Context::current().addRecord(code("B"));
    } else {
        Context::current().addRecord(code("C"));
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
    clearAlert_.reset();
}

void BookmarkView::editAliasButtonClicked(kit::Control& sender) {
    Context& c = Context::current();
    c.addRecord(code("H"));
    Bookmark* store = delegate();
    const int tag = sender.tag;
    if (!store || tag < 0 || static_cast<size_t>(tag) >= store->count() || !editAliasView_) return;
    auto* button = dynamic_cast<kit::Button*>(&sender);
    editAliasView_->setTextFieldText(button ? button->currentTitle() : std::string());
    if (selected_ == 0) {
        editAliasView_->setObject(placeStore()->recordArray()[static_cast<size_t>(tag)]);
    } else {
        const TrafficRecord& record = routeStore()->recordArray()[static_cast<size_t>(tag)];
        if (auto* line = std::get_if<std::shared_ptr<BusLine>>(&record))
            editAliasView_->setObject(*line);
        else
            editAliasView_->setObject(std::get<std::shared_ptr<TrafficPlan>>(record));
    }
    editAliasView_->beginEdit();
    c.attachFullScreenView(editAliasView_);
}

void BookmarkView::okButtonClicked(const std::string& text, const AliasObject& object) {
    const std::string alias = EditAliasView::withoutMarkup(text);
    std::visit(
        [&](const auto& record) {
            if (!record) return;
            (type_ == 0 ? record->aliasForBookmark : record->aliasForRecentBrowser) = alias;
        },
        object);
    (selected_ == 0 ? baseTableView : trafficTableView_)->reloadData();
    if (type_ == 1) {
        Context::current().addRecord("MEI");
    } else {
        Context::current().addRecord("MDI");
        if (Bookmark* store = delegate()) store->writeAllRecordsToFile();
    }
}

void BookmarkView::cancelButtonClicked() { Context::current().addRecord(code("J")); }
