// One province group of the offline map list: its city rows, sorted by city id.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/screens/download_map_item.h"

class Province : public std::enable_shared_from_this<Province> {
public:
    // Told when a row was deleted from the group.
    using DeleteMapAction = std::function<void(Province&)>;

    static std::shared_ptr<Province> initWithDelegate(DeleteMapAction deleteMapAction,
                                                      std::shared_ptr<DownloadMapItem::OperationArray> operationArray,
                                                      MapDataContext context);
    Province(DeleteMapAction deleteMapAction, std::shared_ptr<DownloadMapItem::OperationArray> operationArray,
             MapDataContext context);

    std::shared_ptr<DownloadMapItem> getDownloadMapItemWithCityName(const std::string& cityName) const;
    // YES for no list or an empty one, else YES exactly when the group has one row per name.
    bool containsAllCities(const std::optional<std::vector<std::string>>& cityNames) const;
    // Makes the row when missing (observed by the given delegate) and starts it when asked.
    std::shared_ptr<DownloadMapItem> downloadMapItemArrayAddObject(
        const std::string& cityName, bool shouldDownload, std::weak_ptr<DownloadMapItemDelegate> observer);
    // Starts a row in states 0, 2 and 3 only.
    void downloadMapWithDownloadMapItem(DownloadMapItem& item);
    // The row's delete: off the group, then the screen hears of it.
    void deleteMapAction(DownloadMapItem& item);

    const std::string& provinceName() const { return provinceName_; }
    void setProvinceName(std::string name) { provinceName_ = std::move(name); }
    int32_t index() const { return index_; }
    void setIndex(int32_t index) { index_ = index; }
    const std::vector<std::shared_ptr<DownloadMapItem>>& downloadMapItemArray() const {
        return downloadMapItemArray_;
    }

private:
    std::vector<std::shared_ptr<DownloadMapItem>> downloadMapItemArray_;
    std::string provinceName_;
    int32_t index_ = 0;
    DeleteMapAction deleteMapAction_;
    std::shared_ptr<DownloadMapItem::OperationArray> operationArray_;
    MapDataContext context_;
};
