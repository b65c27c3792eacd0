// The nearby search screen around the user's position, the map centre or a chosen place.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/base/geometry.h"
#include "search/screens/nearby/local_search_view.h"
#include "protocol/records/place_object.h"
#include "search/screens/search_input_view_controller.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

// Forward declarations are enough because this header only names these types through shared_ptr
// members and parameters.
class DataListRequest;
class DataListResult;
class LocalSearchDataSource;
class PoiListRequest;
class PoiRequest;
class PoiSearchResult;
class PromptView;
class RequestResult;

// The class receives callbacks through three delegate interfaces: the local search view, the
// search input screen and the loading animation.
class LocalSearchController : public BaseViewController,
                              public LocalSearchViewDelegate,
                              public SearchInputViewControllerDelegate,
                              public LoadingAnimationViewDelegate {
public:
    // Static constexpr, so the key string exists without any controller instance and needs no
    // allocation.
    static constexpr const char* kPromptSetting = "showLocalSearchPagePrompt";

    // fromMainPage: opened from the map screen's nearby button (decides the title area).
    LocalSearchController(std::shared_ptr<PlaceObject> place, bool fromMainPage);
    // Factory that creates the controller already owned by a shared_ptr, moving the place pointer
    // through unchanged. The private self() and pushAnimated deal in shared pointers, which only
    // works for an object held this way.
    static std::shared_ptr<LocalSearchController> initWithPlaceObject(std::shared_ptr<PlaceObject> place,
                                                                      bool fromMainPage) {
        return std::make_shared<LocalSearchController>(std::move(place), fromMainPage);
    }
    ~LocalSearchController() override;
    std::string className() const override { return "LocalSearchController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void SelectedCategoryWithName(const std::string& name) override;
    void SelectedChannelWithName(const std::string& name) override;
    // Only records the flag and pops nothing here; the value is read back through
    // popToRootViewFromLocalSearchView().
    void searchSuccess() override { popToRootViewFromLocalSearchView_ = true; }
    void modalBlackBackGroundViewClosed() override;

    void addPoiRequest();
    void sendRequestWithSearchKey(const std::string& key);
    // Both finish handlers take the common RequestResult type, so every request's outcome arrives
    // through the same base pointer.
    void didFinishedRequestAction(const std::shared_ptr<RequestResult>& result);
    void addDataListRequestWithDty(int dty);
    void dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void pushResultListView();

    void switchSearchInputView();
    void switchCustomCategoryView();
    void rightButtonItemClicked(kit::Control* sender) override;
    // The sender defaults to null so the handler can also be called directly, without a control.
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void PopToRootView();
    bool hasSubwayMapViewControllerBefore() const;
    bool findCategoryDicIncludeName(const std::string& name) const;
    void showPromptViewIfNeeded();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The channel picture parameter: "04:<w>_<h>_[10000000000000000000]".
    static std::string pictureParameter(int dty, bool pad);

    // Read-only accessors. The shared_ptr getters return references to the members, so a caller
    // that must keep a pointer past a later reassignment has to copy it.
    const std::string& specifyLocation() const { return specifyLocation_; }
    kit::Point location() const { return location_; }
    int cityId() const { return cityId_; }
    bool fromMainPage() const { return fromMainPage_; }
    const std::shared_ptr<LocalSearchDataSource>& localSearchDataSource() const { return localSearchDataSource_; }
    const std::shared_ptr<LocalSearchView>& localSearchView() const { return localSearchView_; }
    const std::shared_ptr<PoiListRequest>& poiListRequest() const { return poiListRequest_; }
    const std::shared_ptr<DataListRequest>& dataListRequest() const { return dataListRequest_; }
    const std::shared_ptr<PlaceObject>& specifyPlace() const { return specifyPlace_; }
    bool popToRootViewFromLocalSearchView() const { return popToRootViewFromLocalSearchView_; }
    const std::string& currentSearchCategory() const { return currentSearchCategory_; }
    int currentDty() const { return currentDty_; }
    const std::shared_ptr<PromptView>& localSearchPagePromptView() const { return localSearchPagePromptView_; }

    // The place the place itself stands for: the map centre (2), the user (none) or a place (3).
    static constexpr const char* kMyPositionKey = "myPosition";
    static constexpr const char* kMapCenterKey = "mapCenter";

private:
    // Sets the searched-around place and the request's own position by the kind of place.
    void applyPlaceKind(PoiRequest* request);
    void showLoading();
    void hideLoading();
    void showMessage(int code, const std::optional<std::string>& message, int tag);
    // Returns this controller as a shared_ptr, for helpers that need shared ownership of it.
    std::shared_ptr<LocalSearchController> self();
    void pushAnimated(const std::shared_ptr<kit::ViewController>& screen);
    void pushHotelHome();

    std::string specifyLocation_;
    kit::Point location_;
    // Zero until a city is assigned; the same holds for currentDty_.
    int cityId_ = 0;
    bool fromMainPage_ = false;
    std::shared_ptr<LocalSearchDataSource> localSearchDataSource_;
    std::shared_ptr<LocalSearchView> localSearchView_;
    std::shared_ptr<PoiListRequest> poiListRequest_;
    std::shared_ptr<DataListRequest> dataListRequest_;
    // A std::map, so each category name appears at most once and iteration runs in name order.
    std::map<std::string, int> findCategoryDic_;
    int currentDty_ = 0;
    std::string currentSearchCategory_;
    std::shared_ptr<PlaceObject> specifyPlace_;
    // Starts false; it is only set inside the controller's own methods.
    bool firstSearch_ = false;
    // Set only by searchSuccess() and never cleared in the code shown here.
    bool popToRootViewFromLocalSearchView_ = false;
    // Null until a prompt is created; check it before use.
    std::shared_ptr<PromptView> localSearchPagePromptView_;
};
