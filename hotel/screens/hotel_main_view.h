// The hotel booking home screen: city, position, stay and star/brand/price, the search of
// bookable hotels, the local orders row and the reservation line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channels/records/filter_option.h"
#include "channels/records/picker_object.h"
#include "context/location_manager.h"
#include "hotel/screens/hotel_pickers.h"
#include "hotel/screens/select_position_controller.h"
#include "kit/base/date.h"
#include "mapdata/screens/select_city_controller.h"
#include "protocol/records/place_object.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"
#include "ui/masks/mask_view.h"
#include "ui/waiting/loading_animation_view.h"

class HotelListRequest;
class HotelListResult;
class HotelMainViewData;
class Vendor;
class MaskView;
class RequestResult;

namespace kit {
class Button;
class ScrollView;
class TableView;
}  // namespace kit

class HotelMainView : public BaseViewController,
                      public SelectCityDelegate,
                      public SelectPositionDelegate,
                      public SelectTimeViewDelegate,
                      public LeftRightPickerViewDelegate,
                      public MaskViewDelegate,
                      public LoadingAnimationViewDelegate,
                      public LocationEventHandleProtocol {
public:
    static constexpr float kRowHeight = 45;
    static constexpr int kNearbyRadiusDefault = 10;

    // The home screen of a city: the default stay, the default position and no filter.
    explicit HotelMainView(int cityId = -1);
    ~HotelMainView() override;
    std::string className() const override { return "HotelMainView"; }

    // ---- class operations ----
    // One night from today (from yesterday before 05:00 local time) into the shared stay.
    static void getCheckDate();
    // The city of the last home screen made or moved to another city; 0 before any.
    static int getCurrentHotelCityId();
    static void setCurrentHotelCityId(int cityId);

    // ---- screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // ---- what the other screens and panels report ----
    void selectCityWithCityId(int cityId) override;
    void filterFinishedWithMainIndex(int mainIndex, int subIndex) override;
    void filterFinishedWithFilterIndex(int filterIndex, const std::string& filterName) override;
    void filterFinishedWithPosition(const std::shared_ptr<Poi>& poi) override;
    void okButtonClickedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) override;
    void selectMainIndexSubIndex(int mainIndex, int subIndex) override;
    void maskViewHide() override;
    void modalBlackBackGroundViewClosed() override;
    void handleLocationUpdateEvent(MapPoint location) override;
    void handleLocationFailEvent() override;
    void didFinishedNoSearchRequestAction(const std::shared_ptr<RequestResult>& result);
    void didFinishedRequestAction(const std::shared_ptr<RequestResult>& result);

    // ---- the row actions and the search, as a tap runs them ----
    void switchHotelCity();
    void switchHotelPosition();
    void switchCheckTime();
    void switchHotelFilter();
    void navigateMyHotelOrder();
    void searchHotelWithOrder();

    // ---- the choice model ----
    void defaultFilterOptionValueItemArray();
    static FilterOptionValueInfo::Items getFilterOptionValueItemArrayWithParentId(int parentId);
    static std::optional<std::string> getFilterOptionVersion(int cityId);
    void setCurrentPickerObjcetsWithScopePickerObject(const std::shared_ptr<PickerObject>& picker, int cityId);
    void setCurrentScopePickerObject(const std::shared_ptr<PickerObject>& picker, int cityId);
    void resetCurrentTypePickerObject();
    std::shared_ptr<PickerObject> getDefaultScopePickerObjectWithCityId(int cityId);
    static std::shared_ptr<PickerObject> getScopePickerObjectWithPickerObject(const std::shared_ptr<PickerObject>& picker);
    static std::optional<FilterOptionValueInfo::Items> getTypeFilterValueItemArrayWithFilterDics(
        const FilterDictionary* dictionary);
    std::vector<int64_t> getTypeIndexArray(const FilterOptionValueInfo::Items& array);
    static int setFltIndexWithPickerObject(PickerObject& picker, const std::optional<FilterOptionValueInfo::Items>& array);
    static bool isMyCity(int cityId);
    static int getMyCurrentPositionIndex(const PickerObject::Entries& mainRows);
    void addMyCurrentPositionFilterItem();
    static PickerObject::Entries getNearByFilterItemArrayWithIndex(int firstValue);
    bool removeMyCurrentPositionFilterItemWithIndex(int index);
    // Back from the hotel list: the my-position row follows whether the user is in the city;
    // true when the position was reset.
    bool refreshMyPositionRowAfterList();
    // A new city: position, filter and place back to none, both pickers rebuilt.
    void resetChoicesForNewCity();
    // After the first list answer of a city: the my-position row gets the four radius rows.
    void completeRadiusRows();

    // The position row's text.
    std::string positionText() const;
    std::string typeText() const;
    // The stay: the context's shared one.
    kit::Date checkInDate() const;
    kit::Date checkOutDate() const;

    int hotelCityId = -1;
    int hotelPosIndex = 0;
    int hotelFilterIndex = 0;
    std::shared_ptr<Poi> specifyPoi;
    std::optional<std::string> scopeName;
    bool positionSelected = false;
    std::shared_ptr<PickerObject> currentScopePickerObject, currentTypePickerObject;
    FilterOptionValueInfo::Items defaultScopeFilterOptionValueItemArray, defaultTypeFilterOptionValueItemArray;
    std::optional<FilterOptionValueInfo::Items> scopeFilterOptionValueItemArray, typeFilterOptionValueItemArray;
    std::optional<std::string> cfv, nfv;

    // ---- what the screen holds, for the tests and the tour ----
    const std::shared_ptr<HotelListRequest>& noSearchRequest() const { return noSearchRequest_; }
    const std::shared_ptr<HotelListRequest>& hotelListRequest() const { return hotelListRequest_; }
    const std::shared_ptr<PlaceObject>& specifyPlace() const { return specifyPlace_; }
    bool noSearchSuccessed() const { return noSearchSuccessed_; }
    int unsupportCityId() const { return unsupportCityId_; }
    const std::optional<std::string>& unsupportMessage() const { return unsupportMessage_; }
    bool isControllerPushed() const { return isControllerPushed_; }
    const std::shared_ptr<kit::TableView>& middleTableView() const { return middleTableView_; }
    const std::shared_ptr<kit::TableView>& bottomTableView() const { return bottomTableView_; }
    const std::shared_ptr<kit::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<SelectPositionController>& positionController() const { return positionController_; }
    const std::shared_ptr<SelectStarLevelView>& starLevelView() const { return starLevelView_; }
    const std::shared_ptr<MaskView>& maskView() const { return maskView_; }
    MapPoint location() const { return location_; }

    // The reservation line of vendor "1999": the text before "$" is its log label, the numbers
    // after it are separated by "|" or "/".
    std::optional<std::string> reservePhoneNum;
    std::shared_ptr<Vendor> vendor;
    static std::pair<std::string, std::vector<std::string>> splitReservePhone(const std::string& text);

private:
    void setRequestParameters();
    void sendHotelListRequest();
    void navigateHotelListView();
    void refreshMainView();
    void refreshMiddleTable();
    void addRightButton();
    void showPanel(const std::shared_ptr<kit::View>& panel);
    void showSearchAlert(const std::string& message);
    void markUnsupported(int code, const std::optional<std::string>& message);
    std::shared_ptr<HotelMainViewData> data() const;
    std::shared_ptr<HotelMainView> self();

    std::shared_ptr<HotelListRequest> noSearchRequest_;
    bool noSearchSuccessed_ = false;
    std::shared_ptr<HotelListRequest> hotelListRequest_;
    std::shared_ptr<PlaceObject> specifyPlace_;
    int unsupportCityId_ = 0;
    std::optional<std::string> unsupportMessage_;
    MapPoint location_{0, 0};
    std::shared_ptr<SelectPositionController> positionController_;
    std::shared_ptr<SelectStarLevelView> starLevelView_;
    std::shared_ptr<MaskView> maskView_;
    bool firstOpenOrfromHotelList_ = true;
    bool fromHotelList_ = false;
    bool isControllerPushed_ = false;
    bool observingLocation_ = false;
    std::shared_ptr<kit::ScrollView> bgScrollView_;
    std::shared_ptr<kit::TableView> middleTableView_, bottomTableView_;
    std::shared_ptr<kit::Button> searchButton_;
    // The stay of a screen made without an application context.
    kit::Date ownCheckIn_, ownCheckOut_;
};
