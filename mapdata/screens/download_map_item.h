// One city of the offline map screen: a row with name, size, progress and status that owns the
// city's download manager and its place in the screen's download queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/view.h"
#include "mapdata/downloads/download_map_manager.h"
#include "mapdata/requests/map_region_vd_request.h"

namespace kit {
class Label;
class ProgressView;
}  // namespace kit

// The screen hears of a row's progress to refresh its batch buttons.
class DownloadMapItemDelegate {
public:
    virtual ~DownloadMapItemDelegate() = default;
    virtual void itemReceiveAllData() = 0;
    virtual void itemOperationBegin() = 0;
};

// State machine of a row (see the transitions below); main thread only.
//
//   0, 2 --downloadMap--> 1 (head of the queue) or 5 (waiting)
//   3    --downloadMap--> local data deleted, then 1 or 5
//   1    --downloadMap / stopDownloadMap--> 2, the next waiting row starts
//   5    --downloadMap / stopDownloadMap--> 2
//   1    --all bytes in--> 4, the manager stops, the next waiting row starts
//   0, 2, 3, 4 --version answer--> 3, 2 or 4
class DownloadMapItem : public kit::View,
                        public kit::ActionSheetDelegate,
                        public kit::AlertViewDelegate {
public:
    enum State : int32_t {
        kStateNew = 0,
        kStateDownloading = 1,
        kStatePaused = 2,
        kStateUpgradable = 3,
        kStateFinished = 4,
        kStateWaiting = 5,
    };
    static constexpr float kHeight = 55;

    // The shared queue: the row at index 0 is the one downloading.
    using OperationArray = std::vector<std::shared_ptr<DownloadMapItem>>;
    using DeleteMapAction = std::function<void(DownloadMapItem&)>;

    // The manager reads the city's regions through the context's engine.
    static std::shared_ptr<DownloadMapItem> initWithCityName(
        const std::string& cityName, DeleteMapAction deleteMapAction,
        std::shared_ptr<OperationArray> operationArray, MapDataContext context);
    DownloadMapItem(const std::string& cityName, std::shared_ptr<OperationArray> operationArray,
                    MapDataContext context);
    ~DownloadMapItem() override;
    std::string className() const override { return "DownloadMapItem"; }

    // Start, pause or update, by state; nothing in state 4.
    void downloadMap();
    // Pause: states 1 and 5 only.
    void stopDownloadMap();
    // Deletes the local data and downloads the city anew.
    void updateMap();
    void addSelfToOperationArray();
    void removeSelfFromOperationArray();

    // A region-version answer (region id → "version&size"): size and state.
    void setDownloadMapItemStateWithRidInfoDic(const MapRegionVdRequest::VersionDictionary& ridInfoDic);
    // The manager's total-size answer.
    void setDownloadMapItemStateWithTotalSize(int64_t totalSize);
    // currentSize from the engine's statistics of the city's regions.
    void setLocalMapDataSize();
    // Every display part from the state.
    void setDownloadMapItemState();
    // The status text (and the finishing of a complete row).
    void setPercentageLabelText();

    // The action sheet; nothing while any row's sheet shows.
    void presentOperateMapSheet();
    static bool isSheetShowing();

    // Manager callbacks.
    void finishMetaAction(int32_t regionId);
    void receiveTileDataAction(int64_t bytes);
    void receiveAllData();

    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    const std::string& cityName() const { return cityName_; }
    int32_t cityId() const { return cityId_; }
    int64_t totalSize() const { return totalSize_; }
    int64_t currentSize() const { return currentSize_; }
    void setOperationDelegate(std::weak_ptr<DownloadMapItemDelegate> delegate) {
        operationDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<DownloadMapManager>& downloadMapManager() const { return downloadMapManager_; }
    const std::shared_ptr<kit::Label>& citynameLabel() const { return citynameLabel_; }
    const std::shared_ptr<kit::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<kit::ProgressView>& progressBar() const { return progressBar_; }
    // The name text: the city (or the whole-country title), with "  %0.2fM" once the size is known.
    std::string nameText() const;

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

private:
    void setFinishStyle();
    void setDownloadStyle();
    void setStyleForState();
    void setProgress();
    void setBarColorDownloading();
    void setBarColorPaused();
    // State 1 complete: the manager stops before the next waiting row starts.
    void finishDownloading();
    bool networkReachable() const;
    void goToMap();
    void confirmDelete();

    std::shared_ptr<kit::ProgressView> progressBar_;
    std::string cityName_;
    int32_t cityId_ = 0;
    std::shared_ptr<kit::Label> citynameLabel_, descLabel_;
    int64_t totalSize_ = 0;
    int64_t currentSize_ = 0;
    int32_t state_ = kStateNew;
    std::shared_ptr<DownloadMapManager> downloadMapManager_;
    DeleteMapAction deleteMapAction_;
    std::shared_ptr<OperationArray> operationArray_;
    std::weak_ptr<DownloadMapItemDelegate> operationDelegate_;
    MapDataContext context_;
    std::shared_ptr<kit::ActionSheet> sheet_;
    std::shared_ptr<kit::AlertView> deleteAlert_;
};
