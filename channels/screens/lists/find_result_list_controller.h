// The base of the channel list screens: keeps the city, the list request, the list data and view,
// loads the list pictures one at a time (rows on screen first), shows errors and handles filters
// and paging.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    void dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void sendRetriveMoreRequest();
    void sendFilterRequest();
    // Back to the previous screen, then the first page again (after a new login).
    void popViewAndsendFilterRequest();

    // The list view's delegate.
    void filterOkButtonClicked(const std::string& flt) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;
    void refreshButtonClicked() override;
    void requestMore() override;

    const std::shared_ptr<DataListRequest>& dataListRequest() const { return dataListRequest_; }
    const std::shared_ptr<FindResultListView>& findResultListView() const { return findResultListView_; }
    const std::shared_ptr<FindResultListDataSource>& listDataSource() const { return dataSource_; }
    const std::shared_ptr<PlaceObject>& basePlace() const { return basePlace_; }
    bool dataListIsRequesting() const { return dataListIsRequesting_; }
    // The filter string handed to detail and map screens: the request's, else the view's.
    std::string currentFlt();

    // Pictures by result index, still to be fetched or fetched.
    const std::map<int, std::shared_ptr<Picture>>& cellRowToPictureDic() const { return cellRowToPictureDic_; }
    int lastResultIndex() const { return lastResultIndex_; }
    bool imgRequestIsLoading() const { return imgRequestIsLoading_; }
    std::optional<int> currentRequestImgCellRow() const { return currentRequestImgCellRow_; }
    // The result index whose picture goes next: rows on screen first, then from the top.
    std::optional<int> getCurrentNeedRequestCellIndex();
    // Pictures still to be fetched (status neither shown nor failed).
    size_t pendingPictureCount() const;

protected:
    // Each channel makes its data source and view, and sets the title.
    virtual void createResultListView() = 0;
    virtual void showResultOnMap() {}
    // The list picture of a result that still has to be downloaded; nothing in the base.
    virtual std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>&) { return nullptr; }
    // After the alert of an empty list, and after the alert of codes 702 and 703.
    virtual void filterWithoutResult() {}
    virtual void returnPrevView() {}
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
    void refreshFindResultView(const std::shared_ptr<DataListResult>& result);
    void setCurrentBasePlace(const DataListResult& result);
    void addImageUrlToArrayWithResultArray(const std::vector<std::shared_ptr<DataListItem>>& items);
    void sendImageRequest();
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data);
    bool needsFetch(int index) const;

    bool dataListIsRequesting_ = false;
    std::shared_ptr<FindImageRequest> imageRequest_;
    std::map<int, std::shared_ptr<Picture>> cellRowToPictureDic_;
    std::optional<int> currentRequestImgCellRow_;
    int lastResultIndex_ = 0;
    bool imgRequestIsLoading_ = false;
};
