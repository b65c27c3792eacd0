/*
 * Runs the offline-map screen: a download list of city rows grouped into Province objects, a
 * three-button batch bar, and an add-city page, all fed by the engine in context_. On appearing,
 * rows are rebuilt from region files in the map folder and from the saved city list file. One
 * version request is then sent for the regions of every idle row, and a cover locks the screen
 * until the reply arrives or there is nothing to ask. Row callbacks refresh the list, the empty
 * label and the batch buttons. On disappearing, every row's city name is written back to the file.
 */
#include "mapdata/screens/download_map_view.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "mapdata/records/city_list_file.h"
#include "mapdata/screens/city_switching.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/waiting/loading_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {


// Looks the loading view up from the current context on every call; it may be null, so each caller
// checks it before use.
std::shared_ptr<LoadingView> contextLoadingView() {
    return Context::current().loadingView();
}

}  // namespace

// This is the only place the version request is created; a screen built by the constructor alone
// has a null mapRegionVdRequest_, which getAllDownloadItemInfo dereferences.
std::shared_ptr<DownloadMapView> DownloadMapView::init(MapDataContext context) {
    auto screen = std::make_shared<DownloadMapView>(std::move(context));
    // The request gets only a weak copy of the token, and the destructor resets requestToken_,
    // which is what keeps the raw self pointer below from being used after the screen is gone.
    std::weak_ptr<void> token = screen->requestToken_;
    DownloadMapView* self = screen.get();
    // The request calls back only while the screen's token lives, so the pointer is valid then.
    screen->mapRegionVdRequest_ = std::make_unique<MapRegionVdRequest>(
        screen->context_, token,
        [self](const std::optional<MapRegionVdRequest::VersionDictionary>& versions, int code) {
            self->setDownloadItemStateWithRidInfoDic(versions, code);
        });
    return screen;
}

DownloadMapView::DownloadMapView(MapDataContext context)
    : context_(std::move(context)), operationArray_(std::make_shared<DownloadMapItem::OperationArray>()) {
    // Starts on the default list; the pointee is a member, so the pointer lives exactly as long as
    // the screen.
    addCityTableDataSource_ = &defaultAddCityTableDataSource_;
    // Index 0 is the "quanGuo" text, so engine provinces start at index 1; a province's position
    // in this vector later becomes its sort key in provinces_.
    provinceNameArray_.push_back(Context::current().text("quanGuo"));
    if (context_.mapEngine)
        for (auto& name : context_.mapEngine->getAllProvinces()) provinceNameArray_.push_back(name);
    // The municipality list also starts with the "quanGuo" text, followed by six fixed keys looked
    // up as text.
    for (const char* key : {"quanGuo", "beiJing", "shangHai", "tianJin", "chongQing", "xiangGang", "aoMen"})
        municipalityArray_.push_back(Context::current().text(key));
    // Copied after the engine provinces are appended; with no engine it holds only the "quanGuo"
    // entry.
    defaultAddCityTableDataSource_ = provinceNameArray_;
}

DownloadMapView::~DownloadMapView() {
    // Reset before cancelling, so the request's weak token has already expired when it is told to
    // stop.
    requestToken_.reset();
    if (mapRegionVdRequest_) mapRegionVdRequest_->cancelRequest();
}

// ---- building ----

void DownloadMapView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("downloadMap"));
    auto self = std::static_pointer_cast<DownloadMapView>(shared_from_this());
    // Segment 0 is the download manager and segment 1 the add-city page; segmentAction and
    // viewWillAppear depend on that order.
    segmentedControl_ = CustomTitleSegmentedControl::initSegmentedControlWithTitles(
        {Context::current().text("downloadMapManager"), Context::current().text("addCityMap")});
    segmentedControl_->addTarget(self, &DownloadMapView::segmentAction);
    navigationItem().setTitleView(segmentedControl_);
    // viewWillAppear and segmentAction use the views of both pages without null checks, so they
    // rely on both builds having run here.
    buildDownloadPage();
    buildAddCityPage();
    // Only created here; showCover attaches it to the view and removeCover detaches it again.
    coverView_ = std::make_shared<kit::View>(view()->bounds());
    coverView_->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
}

void DownloadMapView::buildDownloadPage() {
    auto self = std::static_pointer_cast<DownloadMapView>(shared_from_this());
    const kit::Rect bounds = view()->bounds();
    const float width = bounds.size.width;
    downloadBackgroud_ = std::make_shared<kit::View>(bounds);
    downloadBackgroud_->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    view()->addSubview(downloadBackgroud_);

    // The bar sits at the bottom of the screen's view (below the navigation bar).
    const float barY = bounds.size.height - 45;
    // The table fills everything above the 45-point bar: with a view 416 high, the table spans 0
    // to 371 and the bar 371 to 416. Only the table stretches with height, while the bar keeps a
    // flexible top margin.
    baseTableView = std::make_shared<kit::TableView>(kit::Rect{0, 0, width, barY});
    baseTableView->autoresizingMask = kit::AutoresizingFlexibleHeight;
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::SingleLine;
    // The screen itself is data source and delegate, so its table methods must tell this table
    // apart from the add-city table.
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    downloadBackgroud_->addSubview(baseTableView);

    struct Look {
        const char *title, *image, *disabled;
    };
    // The order of these three looks must match BatchButton, because setBatchOperationButtonState
    // and batchButtonEnabled address the buttons by those values as indices.
    const Look looks[] = {{"下载全部", "继续", "继续-不可用"},
                          {"暂停全部", "暂停", "暂停-不可用"},
                          {"更新全部", "刷新", "刷新-不可用"}};
    std::vector<std::shared_ptr<ButtonProperty>> properties;
    for (const Look& look : looks) {
        auto property = ButtonProperty::buttonPropertyWithTitle(look.title, look.image, "blackBgImage", "");
        property->setDiabledImageName(look.disabled);
        property->setDiabledTitleColor(ViewHelper::getUIColorOfRGBColor(0x797A7E));
        properties.push_back(property);
    }
    batchOperationView_ = std::make_shared<kit::View>(kit::Rect{0, barY, width, 45});
    batchOperationView_->autoresizingMask = kit::AutoresizingFlexibleTopMargin;
    // The buttons hold the screen only through a weak pointer, so they do not keep it alive.
    buttonsView_ = ButtonsView::create({0, 0, width, 45}, std::weak_ptr<ButtonsViewDelegate>(self), properties,
                                       kit::Color::whiteColor());
    batchOperationView_->addSubview(buttonsView_);
    downloadBackgroud_->addSubview(batchOperationView_);

    noRecordLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 100, width, 60});
    noRecordLabel_->text = "下载管理为空，\n快去添加想要的城市地图吧！";
    noRecordLabel_->numberOfLines = 2;
    noRecordLabel_->font = kit::Font::system(14);
    noRecordLabel_->textAlignment = kit::TextAlignment::Center;
    if (SkinConfigManage* skin = Context::current().skin().get()) noRecordLabel_->textColor = skin->contentFontColor();
    // Stays hidden until showBatchViewOrEmptyLabel finds no provinces.
    noRecordLabel_->hidden = true;
    downloadBackgroud_->addSubview(noRecordLabel_);
    // No provinces exist yet at this point, so this call leaves all three buttons disabled.
    setBatchOperationButtonState();
}

// ---- appearance ----

void DownloadMapView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* stack = navigationController()) stack->setNavigationBarHidden(false, animated);
    // Each appearance starts on the download page with the segment control locked; removeCover
    // unlocks it once the version lookup ends.
    segmentedControl_->setSelectedSegmentIndex(0);
    downloadBackgroud_->hidden = false;
    searchBackground_->hidden = true;
    showCover();
    segmentedControl_->setSegmentedcontrolEnabled(false);
}

void DownloadMapView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Rows come first from region files already in the map folder, then from the saved city list;
    // both kinds are added without starting a download.
    setAllProvinceCityNameArrayInDir(context_.mapDataFolder());
    undownloadCityNameArray_ = CityListFile::read(kit::Paths::documents() / kCityListFileName);
    const std::vector<std::string> names = undownloadCityNameArray_;
    for (const std::string& name : names) addDownloadMapItemWithCityName(name, false);
    // Until this is set, writeAllUndownloadCityNameToFile does nothing, so leaving before the rows
    // are loaded cannot overwrite the file with a partial list.
    groupsExist_ = true;
    reloadDownloadList();
    // Either sends the version request or, if no row needs one, removes the cover at once.
    getAllDownloadItemInfo();
    Context::current().addRecord("MC");
}

void DownloadMapView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Clearing the search and resetting the add-city page here means that page reopens on its
    // province list.
    searchCityBar_->setText("");
    reloadSearchCityTableView();
    writeAllUndownloadCityNameToFile();
}

void DownloadMapView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MCG");
}

void DownloadMapView::leftButtonItemClicked(kit::Control* sender) {
    searchCityBar_->resignFirstResponder();
    BaseViewController::leftButtonItemClicked(sender);
}

void DownloadMapView::showCover() {
    // Places the indicator 55 points above half the screen height: a 480-point screen gives 185.
    const float y = Context::current().screenHeight() * 0.5f - 55;
    if (auto loading = contextLoadingView()) {
        loading->showLoadingViewWithFrameOriginY(y, Context::current().text("statistic"));
        coverView_->addSubview(loading->aiv());
    }
    // The cover takes the view's current bounds on each showing, not the bounds it was created
    // with.
    coverView_->setFrame(view()->bounds());
    view()->addSubview(coverView_);
}

void DownloadMapView::removeCover() {
    // Reached after a version reply and when there was nothing to ask; it is where the segment
    // control disabled in viewWillAppear is enabled again.
    if (auto loading = contextLoadingView()) loading->hideLoadingView();
    coverView_->removeFromSuperview();
    segmentedControl_->setSegmentedcontrolEnabled(true);
}

// ---- the list of cities ----

void DownloadMapView::setAllProvinceCityNameArrayInDir(const std::string& folder) {
    if (!context_.mapEngine) return;
    // A missing engine, rid list or region info skips silently, so the folder yields fewer rows
    // instead of an error.
    auto rids = context_.mapEngine->getAllRidInDir(folder);
    if (!rids) return;
    for (int rid : *rids) {
        auto info = context_.mapEngine->getRegionInfo(rid);
        if (!info) continue;
        // Splits the region info on commas and keeps empty fields: "p,q,,s" gives four fields with
        // fields[3] = "s", and an empty string gives a single empty field, which the size check
        // below rejects.
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            size_t comma = info->find(',', start);
            fields.push_back(info->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Only the fourth field is used, as a city name; records with fewer than four fields, and
        // names CitySwitching excludes, get no row.
        if (fields.size() < 4 || CitySwitching::isExcludedFromOfflineList(fields[3])) continue;
        addDownloadMapItemWithCityName(fields[3], false);
    }
}

void DownloadMapView::addDownloadMapItemWithCityName(const std::string& cityName, bool shouldDownload) {
    if (!context_.mapEngine) return;
    // A name the engine does not know has no province and no regions: it gets no row.
    auto provinceName = context_.mapEngine->getProvinceHanZiNameByCityId(
        context_.mapEngine->getCityIdFromCityName(cityName));
    if (!provinceName || provinceName->empty()) return;
    // All cities of one province share one Province; a new one is made only for that province's
    // first city.
    auto province = provinceNamed(*provinceName);
    if (!province) {
        // The delete callback holds the screen weakly, so provinces do not keep it alive, and a
        // callback that arrives after the screen is gone does nothing.
        std::weak_ptr<DownloadMapView> weak = std::static_pointer_cast<DownloadMapView>(shared_from_this());
        province = Province::initWithDelegate(
            [weak](Province& p) {
                if (auto self = weak.lock()) self->deleteMapAction(p);
            },
            operationArray_, context_);
        province->setProvinceName(*provinceName);
        // A name missing from provinceNameArray_ gets an index equal to that vector's size, so it
        // sorts after every known province.
        auto at = std::find(provinceNameArray_.begin(), provinceNameArray_.end(), *provinceName);
        province->setIndex(static_cast<int32_t>(at - provinceNameArray_.begin()));
        provinces_.push_back(province);
        // Re-sorted after each insert; the stable sort keeps provinces with equal indexes in the
        // order they were added.
        std::stable_sort(provinces_.begin(), provinces_.end(),
                         [](const auto& a, const auto& b) { return a->index() < b->index(); });
    }
    auto self = std::static_pointer_cast<DownloadMapView>(shared_from_this());
    // Item callbacks reach this screen through a weak pointer.
    province->downloadMapItemArrayAddObject(cityName, shouldDownload, std::weak_ptr<DownloadMapItemDelegate>(self));
}

void DownloadMapView::addAllDownloadMapItemWithProvinceName(const std::string& provinceName) {
    // Every city of the province is added with shouldDownload true, in ascending city-id order.
    for (const std::string& city : citiesOfProvince(provinceName)) addDownloadMapItemWithCityName(city, true);
}

std::vector<std::string> DownloadMapView::citiesOfProvince(const std::string& provinceName) const {
    if (!context_.mapEngine) return {};
    // An unknown province yields an empty list instead of failing.
    auto cities = context_.mapEngine->getAllCitiesOfProvince(provinceName).value_or(std::vector<std::string>{});
    const auto& engine = context_.mapEngine;
    // Sorts by the engine's city id, ascending; the stable sort keeps the engine's order for names
    // whose ids are equal.
    std::stable_sort(cities.begin(), cities.end(), [&](const std::string& a, const std::string& b) {
        return engine->getCityIdFromCityName(a) < engine->getCityIdFromCityName(b);
    });
    return cities;
}

std::shared_ptr<Province> DownloadMapView::provinceNamed(const std::string& name) const {
    // Linear scan by exact name; the first match wins.
    for (const auto& province : provinces_)
        if (province->provinceName() == name) return province;
    return nullptr;
}

std::shared_ptr<DownloadMapItem> DownloadMapView::itemWithCityName(const std::string& cityName) const {
    // Scans provinces in list order and returns the first row with that city name, or null.
    for (const auto& province : provinces_)
        if (auto item = province->getDownloadMapItemWithCityName(cityName)) return item;
    return nullptr;
}

void DownloadMapView::writeAllUndownloadCityNameToFile() {
    if (!groupsExist_) return;
    std::vector<std::string> names;
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray()) {
            const std::string& name = item->cityName();
            if (CitySwitching::isExcludedFromOfflineList(name)) continue;
            // Each name is kept once, at its first position: rows "a", "b", "a" write "a", "b".
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    // The member mirrors what was just written, so the next viewDidAppear reads the same list
    // back.
    undownloadCityNameArray_ = names;
    CityListFile::write(kit::Paths::documents() / kCityListFileName, names);
}

void DownloadMapView::deleteMapAction(Province& province) {
    // The province is removed only once it has no rows left; matching is by address, so it is this
    // exact object that goes.
    if (province.downloadMapItemArray().empty())
        std::erase_if(provinces_, [&](const auto& p) { return p.get() == &province; });
    reloadDownloadList();
    showBatchViewOrEmptyLabel();
    setBatchOperationButtonState();
}

void DownloadMapView::reloadDownloadList() {
    if (baseTableView) baseTableView->reloadData();
    showBatchViewOrEmptyLabel();
}

void DownloadMapView::showBatchViewOrEmptyLabel() {
    if (!batchOperationView_) return;
    // Exactly one of the batch bar and the empty label is visible at a time.
    const bool empty = provinces_.empty();
    batchOperationView_->hidden = empty;
    noRecordLabel_->hidden = !empty;
}

// ---- versions ----

void DownloadMapView::getAllDownloadItemInfo() {
    // The query is rebuilt from scratch on every call.
    allRidStr_.clear();
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray()) {
            // Rows that are downloading or waiting add no regions to the query.
            if (item->state() == DownloadMapItem::kStateDownloading ||
                item->state() == DownloadMapItem::kStateWaiting)
                continue;
            for (const std::string& rid : item->downloadMapManager()->ridArray()) {
                // Joined like a query string: regions 11 and 12 give "rid=11&rid=12".
                if (!allRidStr_.empty()) allRidStr_ += "&";
                allRidStr_ += "rid=" + rid;
            }
        }
    showBatchViewOrEmptyLabel();
    // With no regions there is no request and therefore no callback, so the cover has to be
    // removed here.
    if (allRidStr_.empty()) {
        removeCover();
        return;
    }
    mapRegionVdRequest_->sendRegionInfoRequestWithRid(allRidStr_, 2, false);
}

void DownloadMapView::setDownloadItemStateWithRidInfoDic(
    const std::optional<MapRegionVdRequest::VersionDictionary>& ridInfoDic, int) {
    // On a reply, every row, including those left out of the query, picks its state from the
    // dictionary; on failure, rows keep their state and an alert is shown.
    if (ridInfoDic) {
        for (const auto& province : provinces_)
            for (const auto& item : province->downloadMapItemArray())
                item->setDownloadMapItemStateWithRidInfoDic(*ridInfoDic);
    } else {
        // Kept in netErrorAlert_, which replaces any earlier alert.
        netErrorAlert_ = AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"));
    }
    // The cover comes off on success and failure alike, so a reply always unlocks the screen.
    removeCover();
    setBatchOperationButtonState();
}

// ---- batch buttons ----

void DownloadMapView::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    // view.tag is matched against the BatchButton values.
    switch (view.tag) {
    case kDownloadAll:
        Context::current().addRecord("MCH");
        downloadAllMap();
        break;
    case kPauseAll:
        Context::current().addRecord("MCI");
        pauseAllMap();
        break;
    case kUpdateAll:
        Context::current().addRecord("MCK");
        updateAllMap();
        break;
    // An unknown tag returns before the buttons are refreshed.
    default: return;
    }
    // After every batch action, button states are recomputed from the rows' new states.
    setBatchOperationButtonState();
}

void DownloadMapView::downloadAllMap() {
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray())
            if (item->state() == DownloadMapItem::kStatePaused) {
                // A paused row is queued in the shared operation array before its state is
                // refreshed.
                item->addSelfToOperationArray();
                item->setDownloadMapItemState();
            }
}

void DownloadMapView::pauseAllMap() {
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray()) {
            const int32_t state = item->state();
            // Upgradable rows are stopped as well, along with downloading and waiting ones.
            if (state == DownloadMapItem::kStateDownloading || state == DownloadMapItem::kStateWaiting ||
                state == DownloadMapItem::kStateUpgradable) {
                item->stopDownloadMap();
                item->setDownloadMapItemState();
            }
        }
}

void DownloadMapView::updateAllMap() {
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray())
            if (item->state() == DownloadMapItem::kStateUpgradable) {
                item->updateMap();
                item->setDownloadMapItemState();
            }
}

void DownloadMapView::setBatchOperationButtonState() {
    if (!buttonsView_) return;
    // Each flag becomes true once at least one row is in that state.
    bool paused = false, downloading = false, upgradable = false;
    for (const auto& province : provinces_)
        for (const auto& item : province->downloadMapItemArray()) {
            paused = paused || item->state() == DownloadMapItem::kStatePaused;
            downloading = downloading || item->state() == DownloadMapItem::kStateDownloading;
            upgradable = upgradable || item->state() == DownloadMapItem::kStateUpgradable;
        }
    // All three buttons start disabled, and each is then enabled by one matching row: a paused row
    // enables download-all, a downloading row pause-all, an upgradable row update-all.
    for (int i = 0; i < 3; ++i) buttonsView_->setEnabled(false, i);
    if (paused) buttonsView_->setEnabled(true, kDownloadAll);
    if (downloading) buttonsView_->setEnabled(true, kPauseAll);
    if (upgradable) buttonsView_->setEnabled(true, kUpdateAll);
}

bool DownloadMapView::batchButtonEnabled(int index) const {
    // Returns false before the buttons exist and for any index outside the button count.
    if (!buttonsView_ || index < 0 || index >= int(buttonsView_->labelImgViews().size())) return false;
    kit::Button* button = buttonsView_->labelImgViews()[size_t(index)]->bgButton();
    return button && button->enabled();
}

// Both item callbacks do nothing but refresh the batch buttons.
void DownloadMapView::itemReceiveAllData() { setBatchOperationButtonState(); }
void DownloadMapView::itemOperationBegin() { setBatchOperationButtonState(); }

void DownloadMapView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// ---- page switch ----

void DownloadMapView::segmentAction(CustomSegmentedControl& control) {
    // Segment 0 shows the download page scrolled to the top; any other index shows the add-city
    // page.
    if (control.getSelectedSegmentIndex() == 0) {
        Context::current().addRecord("MCA");
        hideKeyboard();
        downloadBackgroud_->hidden = false;
        searchBackground_->hidden = true;
        baseTableView->setContentOffset({0, 0});
    } else {
        Context::current().addRecord("MCB");
        downloadBackgroud_->hidden = true;
        searchBackground_->hidden = false;
        searchCityTableView_->reloadData();
        // The scroll is skipped on an empty list, which has no row 0.
        if (!addCityTableDataSource_->empty())
            searchCityTableView_->scrollToRow({0, 0}, kit::TableViewScrollPosition::Top, false);
    }
}
