/*
 * Drives one city row of the offline map screen. It lays out the name, status and progress views,
 * answers taps through an action sheet and a delete alert, and keeps a state that moves between
 * new, downloading, paused, upgradable, finished and waiting. Rows share one queue whose head is
 * the only row downloading: adding a row either starts it or marks it waiting, and removing a row
 * promotes the next waiting one. Sizes come from a region-version answer or from the manager's
 * total-size answer, and progress comes from the manager's callbacks, which reach the row through
 * weak pointers. Most changes end in a refresh that rewrites the labels, progress and style from
 * the state.
 */
#include "mapdata/screens/download_map_item.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>

#include "context/auxiliary_func_alerts.h"
#include "context/net_state.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/base/view_controller.h"
#include "mapdata/screens/city_switching.h"
#include "context/context.h"

namespace {

// One sheet at a time over all rows.
bool g_sheetShowing = false;

// Reads a color from the current skin when the context has one, and otherwise returns the given
// fallback.
kit::Color skinColor(kit::Color (*pick)(const SkinConfigManage&), kit::Color fallback) {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? pick(*skin) : fallback;
}
kit::Color grayColor() {
    return skinColor([](const SkinConfigManage& s) { return s.grayColor(); }, kit::Color::rgb(0x999999));
}
kit::Color lightGrayColor() {
    return skinColor([](const SkinConfigManage& s) { return s.lightGrayColor(); }, kit::Color::rgb(0xE5E5E5));
}
kit::Color middleGray() {
    return skinColor([](const SkinConfigManage& s) { return s.middleGray(); }, kit::Color::rgb(0x404040));
}
kit::Color downloadingColor() {
    return skinColor([](const SkinConfigManage& s) { return s.searchBarBackgroundColor(); },
                     kit::Color::rgb(0xFF9000));
}

// This lock is shared by setLocalMapDataSize and finishMetaAction around the engine's region
// statistics.
std::mutex& downloadLock() { return Context::current().downloadMapLock(); }

// A version text as the server writes it: five decimal numbers joined by dots. Anything else
// must not make a city upgradable, since an upgrade deletes the city's data.
bool isWellFormedVersion(const std::string& text) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        size_t end = dot == std::string::npos ? text.size() : dot;
        if (end == start) return false;
        for (size_t i = start; i < end; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 5;
}

int64_t parseSize(const std::string& text) {
    int64_t size = 0;
    // Zero stands for anything unparsable or not positive: "2048" gives 2048, while "-5" or "abc"
    // give 0. Characters after the leading digits are ignored, so "12MB" gives 12.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    return ec == std::errc() && size > 0 ? size : 0;
}

}  // namespace

// Builds the row, wires the manager's three callbacks back to it and paints the first state. Rows
// must come from here, because the methods call shared_from_this and use the manager, which the
// constructor does not create.
std::shared_ptr<DownloadMapItem> DownloadMapItem::initWithCityName(
    const std::string& cityName, DeleteMapAction deleteMapAction,
    std::shared_ptr<OperationArray> operationArray, MapDataContext context) {
    auto item = std::make_shared<DownloadMapItem>(cityName, std::move(operationArray), context);
    item->deleteMapAction_ = std::move(deleteMapAction);
    // The manager lives no longer than the row; the weak pointers cover a row let go while a
    // callback is queued.
    std::weak_ptr<DownloadMapItem> weak = item;
    item->downloadMapManager_ = DownloadMapManager::initWithCityId(
        item->cityId_,
        [weak](int32_t rid) {
            if (auto self = weak.lock()) self->finishMetaAction(rid);
        },
        [weak](int64_t bytes) {
            if (auto self = weak.lock()) self->receiveTileDataAction(bytes);
        },
        [weak] {
            if (auto self = weak.lock()) self->receiveAllData();
        },
        std::move(context));
    // The row starts as new with zero sizes, so the first paint shows only the name and an empty
    // status.
    item->setDownloadMapItemState();
    // Each new row clears the one-sheet flag, so a sheet still marked as showing no longer blocks
    // presentOperateMapSheet on any row.
    g_sheetShowing = false;
    return item;
}

// Places the name at the left, the status right-aligned near the screen's right edge, and a thin
// progress bar under both. With no engine, the city id stays 0.
DownloadMapItem::DownloadMapItem(const std::string& cityName,
                                 std::shared_ptr<OperationArray> operationArray, MapDataContext context)
    : kit::View({0, 0, Context::current().screenWidth(), kHeight}),
      cityName_(cityName),
      operationArray_(operationArray ? std::move(operationArray) : std::make_shared<OperationArray>()),
      context_(std::move(context)) {
    if (context_.mapEngine) cityId_ = context_.mapEngine->getCityIdFromCityName(cityName_);
    const float width = Context::current().screenWidth();
    citynameLabel_ = std::make_shared<kit::Label>(kit::Rect{15, 2, 170, 30});
    citynameLabel_->font = kit::Font::system(13);
    citynameLabel_->textColor = middleGray();
    addSubview(citynameLabel_);
    descLabel_ = std::make_shared<kit::Label>(kit::Rect{width - 130, 2, 120, 30});
    descLabel_->textAlignment = kit::TextAlignment::Right;
    descLabel_->font = kit::Font::system(13);
    descLabel_->textColor = grayColor();
    addSubview(descLabel_);
    progressBar_ = std::make_shared<kit::ProgressView>(kit::Rect{15, 38, width - 30, 8});
    progressBar_->progressTintColor = grayColor();
    progressBar_->trackTintColor = lightGrayColor();
    addSubview(progressBar_);
}

// Stops the manager so that its transfers end with the row.
DownloadMapItem::~DownloadMapItem() {
    if (downloadMapManager_) downloadMapManager_->stopDownloadingMapData();
}

bool DownloadMapItem::isSheetShowing() { return g_sheetShowing; }

// ---- display ----

std::string DownloadMapItem::nameText() const {
    // The size is added once known. For example, 5,242,880 bytes shows as "  5.00M".
    std::string text = cityName_ == Context::current().text("quanGuo") ? "全国概要地图" : cityName_;
    if (totalSize_ > 0) {
        char size[32];
        std::snprintf(size, sizeof size, "  %0.2fM", static_cast<double>(totalSize_) / 1024 / 1024);
        text += size;
    }
    return text;
}

void DownloadMapItem::setDownloadMapItemState() {
    citynameLabel_->text = nameText();
    setPercentageLabelText();
    setProgress();
    setStyleForState();
    // Only downloading and upgradable rows get the skin's downloading bar color, and paused rows
    // get gray. Other states keep whatever color was set last.
    if (state_ == kStateDownloading || state_ == kStateUpgradable)
        setBarColorDownloading();
    else if (state_ == kStatePaused)
        setBarColorPaused();
    setNeedsDisplay();
}

void DownloadMapItem::setPercentageLabelText() {
    // Completion needs a known size: with totalSize_ at 0, a row is never complete here, however
    // many bytes have come.
    const bool complete = totalSize_ >= 1 && currentSize_ >= totalSize_;
    // A complete downloading row is finished and leaves the queue, while a complete paused row
    // just becomes finished.
    if (state_ == kStateDownloading && complete)
        finishDownloading();
    else if (state_ == kStatePaused && complete)
        state_ = kStateFinished;

    std::string text;
    switch (state_) {
    case kStateDownloading: text = Context::current().text("downloading"); break;
    case kStatePaused: text = Context::current().text("paused"); break;
    case kStateUpgradable: text = Context::current().text("couldUpgrade"); break;
    case kStateFinished: text = Context::current().text("finish"); break;
    case kStateWaiting: text = Context::current().text("waitdownload"); break;
    default: break;
    }
    // The percent shows only while the row is incomplete. For example, 1,500 of 6,000 bytes gives
    // "  25.0%".
    if ((state_ == kStateDownloading || state_ == kStatePaused) && totalSize_ >= 1 &&
        currentSize_ < totalSize_) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "  %0.1f%%",
                      static_cast<double>(currentSize_) / static_cast<double>(totalSize_) * 100);
        text += percent;
    }
    descLabel_->text = text;
    descLabel_->setNeedsDisplay();
}

void DownloadMapItem::finishDownloading() {
    state_ = kStateFinished;
    // The manager stops before the next row starts, so that one city downloads at a time.
    downloadMapManager_->stopDownloadingMapData();
    // Leaving the queue starts the next waiting row, if there is one.
    removeSelfFromOperationArray();
    setStyleForState();
}

void DownloadMapItem::setProgress() {
    // An unknown size leaves the bar as it was. For example, 3 of 4 bytes sets it to 0.75.
    if (totalSize_ > 0)
        progressBar_->setProgress(static_cast<float>(static_cast<double>(currentSize_) / totalSize_));
}

void DownloadMapItem::setStyleForState() {
    if (state_ == kStateUpgradable || state_ == kStateFinished)
        setFinishStyle();
    else
        setDownloadStyle();
}

void DownloadMapItem::setFinishStyle() {
    const float width = Context::current().screenWidth();
    progressBar_->hidden = true;
    // Finished and upgradable rows hide the bar and center both labels in the 55-point row: 12.5
    // plus half of 30 is 27.5.
    citynameLabel_->setFrame({15, 12.5f, 170, 30});
    descLabel_->setFrame({width - 130, 12.5f, 120, 30});
    // Red marks an upgradable row.
    descLabel_->textColor = state_ == kStateUpgradable ? kit::Color::rgb(0xFF0000) : grayColor();
}

void DownloadMapItem::setDownloadStyle() {
    const float width = Context::current().screenWidth();
    progressBar_->hidden = false;
    citynameLabel_->setFrame({15, 2, 170, 30});
    descLabel_->setFrame({width - 130, 2, 120, 30});
    descLabel_->textColor = grayColor();
}

void DownloadMapItem::setBarColorDownloading() { progressBar_->progressTintColor = downloadingColor(); }
void DownloadMapItem::setBarColorPaused() { progressBar_->progressTintColor = grayColor(); }

// ---- actions and queue ----

void DownloadMapItem::downloadMap() {
    // Holds the row alive for the whole call, since leaving the queue can drop the queue's
    // reference to it.
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    switch (state_) {
    case kStateFinished: return;
    case kStateNew:
    case kStatePaused:
        // Joins the queue; the row downloads only if it is at the head, and otherwise it waits.
        addSelfToOperationArray();
        setBarColorDownloading();
        break;
    case kStateUpgradable:
        // Asks the manager to update and forgets the old sizes, so the total size is asked again
        // when the row reaches the head.
        downloadMapManager_->updateMapData();
        currentSize_ = totalSize_ = 0;
        addSelfToOperationArray();
        setBarColorDownloading();
        break;
    // A tap while downloading pauses the row: the manager stops and the next waiting row takes
    // over.
    case kStateDownloading:
        downloadMapManager_->stopDownloadingMapData();
        state_ = kStatePaused;
        removeSelfFromOperationArray();
        break;
    case kStateWaiting:
        state_ = kStatePaused;
        removeSelfFromOperationArray();
        break;
    default: return;
    }
    setStyleForState();
    setProgress();
    setPercentageLabelText();
    // The screen hears of every handled tap, except a tap on a finished row, which returns early.
    if (auto observer = operationDelegate_.lock()) observer->itemOperationBegin();
}

void DownloadMapItem::stopDownloadMap() {
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    // Unlike downloadMap, this never starts anything and leaves the display alone; rows in other
    // states are untouched.
    if (state_ == kStateDownloading) {
        downloadMapManager_->stopDownloadingMapData();
        state_ = kStatePaused;
        removeSelfFromOperationArray();
    } else if (state_ == kStateWaiting) {
        state_ = kStatePaused;
        removeSelfFromOperationArray();
    }
}

void DownloadMapItem::updateMap() {
    // The sizes are cleared before downloadMap, so the total is asked again once the row heads the
    // queue. What downloadMap then does depends on the current state.
    downloadMapManager_->updateMapData();
    currentSize_ = totalSize_ = 0;
    downloadMap();
}

void DownloadMapItem::addSelfToOperationArray() {
    auto self = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    OperationArray& queue = *operationArray_;
    // Adding is idempotent: a row that is already queued keeps its place.
    if (std::find(queue.begin(), queue.end(), self) == queue.end()) queue.push_back(self);
    // Only the head downloads. Any other row waits until removeSelfFromOperationArray promotes it.
    if (queue.front() != self) {
        state_ = kStateWaiting;
        return;
    }
    state_ = kStateDownloading;
    // A city without regions has no size to ask for (no answer would come): its walk reports
    // all data at once.
    if (totalSize_ < 1 && !downloadMapManager_->ridArray().empty()) {
        std::weak_ptr<DownloadMapItem> weak = self;
        // The answer arrives later through setDownloadMapItemStateWithTotalSize, which starts the
        // transfer only if the row is still downloading.
        downloadMapManager_->getCityMapDataInfoWithSetMapTotalSizeAction([weak](int64_t total) {
            if (auto row = weak.lock()) row->setDownloadMapItemStateWithTotalSize(total);
        });
    } else {
        downloadMapManager_->startDownloadingMapData();
    }
}

void DownloadMapItem::removeSelfFromOperationArray() {
    OperationArray& queue = *operationArray_;
    auto self = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    // The queue may hold the row last, and a row finishes from inside its manager's request:
    // it lives on until the current event is over, so that request is not destroyed under
    // itself.
    kit::releaseAfterCurrentEvent(self);
    // Removing a row that is not queued changes nothing, but the head is still checked below.
    queue.erase(std::remove(queue.begin(), queue.end(), self), queue.end());
    // Only a waiting head is promoted. It is set to paused first so that downloadMap's paused
    // branch re-adds it, and being at the head, it starts downloading.
    if (queue.empty() || queue.front()->state() != kStateWaiting) return;
    auto next = queue.front();
    next->setState(kStatePaused);
    next->downloadMap();
}

// ---- sizes ----

void DownloadMapItem::setDownloadMapItemStateWithTotalSize(int64_t totalSize) {
    // The size is kept in any state, but the transfer starts only if the row is still downloading.
    // A row paused while its size was being asked waits for another tap.
    totalSize_ = totalSize;
    if (state_ != kStateDownloading) return;
    downloadMapManager_->startDownloadingMapData();
    // Local bytes are counted after starting, so a resumed city shows the progress it already has.
    setLocalMapDataSize();
    setDownloadMapItemState();
}

void DownloadMapItem::setLocalMapDataSize() {
    if (!context_.mapEngine) return;
    // Sums each region's downloaded count under the shared lock; the engine's total count is not
    // used. Region ids pass through atoi, so a non-numeric id reads as region 0.
    std::lock_guard<std::mutex> lock(downloadLock());
    int64_t sum = 0;
    for (const std::string& rid : downloadMapManager_->ridArray()) {
        int total = 0, downloaded = 0;
        context_.mapEngine->getRegionStatWithRid(std::atoi(rid.c_str()), &total, &downloaded);
        sum += downloaded;
    }
    currentSize_ = sum;
}

void DownloadMapItem::setDownloadMapItemStateWithRidInfoDic(
    const MapRegionVdRequest::VersionDictionary& ridInfoDic) {
    bool covered = false, upgradable = false;
    int64_t sum = 0;
    for (const std::string& rid : downloadMapManager_->ridArray()) {
        auto found = ridInfoDic.find(rid);
        if (found == ridInfoDic.end()) continue;
        const std::string& value = found->second;
        const size_t amp = value.find('&');
        // Only values with exactly one '&' are taken. For example, "1.0.0.0.3&2048" gives version
        // "1.0.0.0.3" and size 2048, while "1&2&3" or "1.0" are skipped.
        if (amp == std::string::npos || value.find('&', amp + 1) != std::string::npos) continue;
        // Only a "version&size" answer counts: a city answered with nothing usable would
        // otherwise look complete at size 0.
        covered = true;
        const std::string version = value.substr(0, amp);
        sum += parseSize(value.substr(amp + 1));
        // A region adds to the size even when its version is malformed or there is no engine, but
        // then it cannot make the city upgradable.
        if (!isWellFormedVersion(version) || !context_.mapEngine) continue;
        auto local = context_.mapEngine->getLocalTileVdWithRid(std::atoi(rid.c_str()));
        // Any region whose local version compares unequal to the server's makes the whole city
        // upgradable.
        if (MapRegionVdRequest::compareLocalVersion(local, version) != 0) upgradable = true;
    }
    if (!covered) return;
    totalSize_ = sum;
    // Downloading and waiting rows keep their state and only take the new size. Other rows are
    // recomputed from local bytes: 3,000 of 6,000 with no version change gives paused, and 6,000
    // of 6,000 gives finished.
    if (state_ != kStateDownloading && state_ != kStateWaiting) {
        setLocalMapDataSize();
        state_ = upgradable ? kStateUpgradable : currentSize_ < totalSize_ ? kStatePaused : kStateFinished;
    }
    setDownloadMapItemState();
}

// ---- manager callbacks ----

void DownloadMapItem::finishMetaAction(int32_t regionId) {
    // Each finished region adds its downloaded count from the engine to currentSize_.
    if (context_.mapEngine) {
        std::lock_guard<std::mutex> lock(downloadLock());
        int total = 0, downloaded = 0;
        context_.mapEngine->getRegionStatWithRid(regionId, &total, &downloaded);
        currentSize_ += downloaded;
    }
    setPercentageLabelText();
    setProgress();
}

void DownloadMapItem::receiveTileDataAction(int64_t bytes) {
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    // Comparing with the state before the bytes lets the screen hear of completion only once, on
    // the call that finishes the row.
    const int32_t before = state_;
    currentSize_ += bytes;
    setPercentageLabelText();
    setProgress();
    // Complete by byte count: the manager was stopped, so no all-data report follows.
    if (before != kStateFinished && state_ == kStateFinished)
        if (auto observer = operationDelegate_.lock()) observer->itemReceiveAllData();
}

void DownloadMapItem::receiveAllData() {
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    // Taking the total as reached still leaves a row of size 0 incomplete in
    // setPercentageLabelText, hence the check below.
    currentSize_ = totalSize_;
    setPercentageLabelText();
    // A city whose size never came (0) is complete all the same; it must leave the queue so
    // that the waiting rows go on.
    if (state_ == kStateDownloading) {
        state_ = kStateFinished;
        removeSelfFromOperationArray();
        setPercentageLabelText();
    }
    setProgress();
    // Every all-data report ends in the finished layout, whatever the row's state.
    setFinishStyle();
    if (auto observer = operationDelegate_.lock()) observer->itemReceiveAllData();
}

// ---- action sheet ----

void DownloadMapItem::presentOperateMapSheet() {
    // The flag clears when any button of a sheet is tapped or a new row is built. Until then, taps
    // on every row show nothing.
    if (g_sheetShowing) return;
    // The titles run "go to map" first, then one state action, then delete. The state action is
    // stop for downloading or waiting, start for paused, upgrade for upgradable, and none for new
    // or finished. Cancel is passed separately.
    std::vector<std::string> titles{Context::current().text("goToMap")};
    switch (state_) {
    case kStateDownloading:
    case kStateWaiting: titles.push_back(Context::current().text("stopDownloading")); break;
    case kStatePaused: titles.push_back(Context::current().text("startDownload")); break;
    case kStateUpgradable: titles.push_back(Context::current().text("upgradeMap")); break;
    default: break;
    }
    titles.push_back(Context::current().text("deleteDownload"));
    const std::string cancel = Context::current().text("cancel");
    auto self = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    sheet_ = kit::ActionSheet::create("", std::weak_ptr<kit::ActionSheetDelegate>(self), &cancel, nullptr, titles);
    kit::View* host = nullptr;
    // On iPad, the sheet is shown in the main navigation controller's view when there is one;
    // otherwise its host is null.
    if (Context::current().isIpad())
        if (auto stack = AuxiliaryFunc::mainNavigationController()) host = stack->view().get();
    sheet_->showInView(host);
    // The tap handler removes this entry again, together with any expired ones.
    if (auto* sheets = Context::current().actionSheets()) sheets->push_back(sheet_);
    g_sheetShowing = true;
}

void DownloadMapItem::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    g_sheetShowing = false;
    if (auto* sheets = Context::current().actionSheets()) {
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& w) {
            auto v = w.lock();
            return !v || v.get() == &sheet;
        });
    }
    // An index outside the sheet's buttons is only recorded.
    if (index < 0 || index >= sheet.numberOfButtons()) {
        Context::current().addRecord("MCCE");
        return;
    }
    const std::string title = sheet.buttonTitleAtIndex(index);
    // Buttons are told apart by their localized titles, so these texts must match the ones used in
    // presentOperateMapSheet.
    if (title == Context::current().text("deleteDownload")) {
        Context::current().addRecord("MCCA-" + cityName_);
        confirmDelete();
    } else if (title == Context::current().text("goToMap")) {
        Context::current().addRecord("MCCE-" + cityName_);
        goToMap();
    } else if (title == Context::current().text("startDownload") || title == Context::current().text("upgradeMap")) {
        Context::current().addRecord((title == Context::current().text("startDownload") ? "MCCB-" : "MCCD-") + cityName_);
        // Starting or upgrading needs the network. With none, only an alert shows and the state
        // stays as it was.
        if (!networkReachable()) {
            AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"));
            return;
        }
        setBarColorDownloading();
        downloadMap();
    } else if (title == Context::current().text("stopDownloading")) {
        Context::current().addRecord("MCCC-" + cityName_);
        setBarColorPaused();
        // Both start and stop go through downloadMap, which picks the action from the current
        // state.
        downloadMap();
    } else {
        Context::current().addRecord("MCCE");
    }
}

void DownloadMapItem::confirmDelete() {
    // The tip is a format with one text argument; anything else shows as it stands.
    std::string message = Context::current().text("deleteMapTip");
    // Only the first "%@" is replaced by the city name.
    if (const size_t at = message.find("%@"); at != std::string::npos) message.replace(at, 2, cityName_);
    const std::string cancel = Context::current().text("cancel");
    auto self = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    deleteAlert_ = kit::AlertView::create("", message, std::weak_ptr<kit::AlertViewDelegate>(self), &cancel,
                                          {Context::current().text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(deleteAlert_);
}

void DownloadMapItem::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    auto keep = std::static_pointer_cast<DownloadMapItem>(shared_from_this());
    AuxiliaryFunc::unregisterAlertView(&alert);
    // Only button 1 of this row's own delete alert deletes. Any other alert or button is just
    // unregistered.
    if (&alert != deleteAlert_.get() || index != 1) return;
    // A downloading or waiting row first leaves the queue, and its manager stops, before the
    // engine removes the city's data. The delete action then hands the row to its owner.
    stopDownloadMap();
    if (context_.mapEngine) context_.mapEngine->removeCityDataWithCityName(cityName_);
    if (deleteMapAction_) deleteMapAction_(*this);
    AuxiliaryFunc::dismissOtherAlertView();
}

void DownloadMapItem::goToMap() { CitySwitching::switchToCity(cityName_); }

bool DownloadMapItem::networkReachable() const {
    Context& context = Context::current();
    // Uses the context's network state when it is set, and otherwise a fresh NetState.
    if (context.netState()) return context.netState()->isReachable();
    return NetState().isReachable();
}
