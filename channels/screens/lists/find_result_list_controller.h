// The base of the channel list screens: keeps the city, the list request, the list data and view,
// loads the list pictures one at a time, shows errors and handles filters and paging.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "channels/requests/data_list_request.h"
#include "channels/screens/lists/find_result_list_data_source.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

class FindImageRequest;
class Picture;

class FindResultListController : public BaseViewController, public ResultListActionProtocol {
public:
    // A prepared request (its first page may already be in) and the place it was searched
    // around; without a request each channel makes its own.
    FindResultListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    ~FindResultListController() override;
    std::string className() const override { return "FindResultListController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    void dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void sendRetriveMoreRequest();

    // The list view's delegate.
    void filterOkButtonClicked(const std::string& flt) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;
    void refreshButtonClicked() override;
    void requestMore() override;

    const std::shared_ptr<DataListRequest>& dataListRequest() const { return dataListRequest_; }
    const std::shared_ptr<FindResultListView>& findResultListView() const { return findResultListView_; }
    const std::shared_ptr<FindResultListDataSource>& listDataSource() const { return dataSource_; }
    // The filter string handed to detail and map screens: the request's, else the view's.
    std::string currentFlt();
    // Pictures waiting, by table row (results count from 0).
    size_t pendingPictureCount() const { return pictureQueue_.size(); }

protected:
    // Each channel makes its data source and view, and sets the title.
    virtual void createResultListView() = 0;
    virtual void showResultOnMap() {}
    // The list picture of a result that still has to be downloaded; nothing in the base.
    virtual std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>&) { return nullptr; }
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    void pushAnimated(const std::shared_ptr<kit::ViewController>& screen);

    int cityId_ = 0;
    std::string titleString_;
    std::shared_ptr<DataListRequest> dataListRequest_;
    std::shared_ptr<FindResultListDataSource> dataSource_;
    std::shared_ptr<FindResultListView> findResultListView_;
    std::shared_ptr<PlaceObject> specifyPlace_;
    std::shared_ptr<PlaceObject> basePlace_;

private:
    void sendFilterRequest();
    void queuePicturesFrom(size_t firstNewItem);
    void sendImageRequest();
    void imageRequestFinished(const std::optional<std::vector<uint8_t>>& data);
    void cancelImageRequest();
    void setBasePlaceWithResult(const DataListResult& result);

    std::shared_ptr<FindImageRequest> imageRequest_;
    // Rows waiting for their picture, in the order they were queued.
    std::deque<std::pair<int, std::shared_ptr<Picture>>> pictureQueue_;
    std::optional<std::pair<int, std::shared_ptr<Picture>>> loadingPicture_;
    size_t picturesQueuedUpTo_ = 0;
};
