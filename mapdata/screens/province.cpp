/*
 * Keeps one province's city rows sorted by city id and creates at most one row per city name; all
 * rows share the province's operation array and context. A row starts downloading only from the
 * new, paused or upgradable state. Each row's delete callback reaches the province through a weak
 * reference, takes the row off the list, and then passes the province to the screen's
 * DeleteMapAction.
 */
#include "mapdata/screens/province.h"

#include <algorithm>

std::shared_ptr<Province> Province::initWithDelegate(
    DeleteMapAction deleteMapAction, std::shared_ptr<DownloadMapItem::OperationArray> operationArray,
    MapDataContext context) {
    return std::make_shared<Province>(std::move(deleteMapAction), std::move(operationArray), std::move(context));
}

Province::Province(DeleteMapAction deleteMapAction,
                   std::shared_ptr<DownloadMapItem::OperationArray> operationArray, MapDataContext context)
    : deleteMapAction_(std::move(deleteMapAction)),
      operationArray_(std::move(operationArray)),
      context_(std::move(context)) {}

// Linear scan that returns the first row with that exact name, or null when there is none.
std::shared_ptr<DownloadMapItem> Province::getDownloadMapItemWithCityName(const std::string& cityName) const {
    for (const auto& item : downloadMapItemArray_)
        if (item->cityName() == cityName) return item;
    return nullptr;
}

bool Province::containsAllCities(const std::optional<std::vector<std::string>>& cityNames) const {
    if (!cityNames || cityNames->empty()) return true;
    // Compares counts only, so three rows against any three names gives true.
    return downloadMapItemArray_.size() == cityNames->size();
}

std::shared_ptr<DownloadMapItem> Province::downloadMapItemArrayAddObject(
    const std::string& cityName, bool shouldDownload, std::weak_ptr<DownloadMapItemDelegate> observer) {
    // A repeated name reuses the row and may start it, but the given observer is not attached to
    // it.
    if (auto existing = getDownloadMapItemWithCityName(cityName)) {
        if (shouldDownload) downloadMapWithDownloadMapItem(*existing);
        return existing;
    }
    // The row owns this callback and the province owns the row, so a strong capture would make
    // them own each other; the province must be held by a shared_ptr (as initWithDelegate does)
    // for the lock to succeed.
    std::weak_ptr<Province> weak = weak_from_this();
    auto item = DownloadMapItem::initWithCityName(
        cityName,
        [weak](DownloadMapItem& row) {
            if (auto self = weak.lock()) self->deleteMapAction(row);
        },
        operationArray_, context_);
    item->setOperationDelegate(std::move(observer));
    // Started before it joins the list; a row whose state is none of the three is left as it is.
    if (shouldDownload) downloadMapWithDownloadMapItem(*item);
    downloadMapItemArray_.push_back(item);
    // A stable sort keeps rows with equal city ids in the order they were added.
    std::stable_sort(downloadMapItemArray_.begin(), downloadMapItemArray_.end(),
                     [](const auto& a, const auto& b) { return a->cityId() < b->cityId(); });
    return item;
}

void Province::downloadMapWithDownloadMapItem(DownloadMapItem& item) {
    const int32_t state = item.state();
    if (state == DownloadMapItem::kStateNew || state == DownloadMapItem::kStatePaused ||
        state == DownloadMapItem::kStateUpgradable)
        item.downloadMap();
}

void Province::deleteMapAction(DownloadMapItem& item) {
    // Holds the province alive through the screen's callback, which may drop the screen's last
    // reference to it; the item is not touched after the erase, which may have released it.
    auto keep = shared_from_this();
    std::erase_if(downloadMapItemArray_, [&](const auto& row) { return row.get() == &item; });
    if (deleteMapAction_) deleteMapAction_(*this);
}
