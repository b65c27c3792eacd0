// The search input screen: history or suggestions while typing, five shortcuts, the place
// search around a base place and the routing of its answer to the next screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "search/screens/input/merchant_type_controller.h"
#include "protocol/records/place_object.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/masks/mask_view_with_table.h"
#include "ui/inputs/text_field_input_controller.h"

class CityAndNumberResult;
class CityCenterAndBoundsResult;
class CityListResultView;
class CustomSegmentedControl;
class GroupPurchaseRequest;
class PoiListRequest;
class PoiRequest;
class PoiSearchResult;
class RequestResult;

class SearchInputViewControllerDelegate {
public:
    virtual ~SearchInputViewControllerDelegate() = default;
    virtual void searchSuccess() = 0;
};

class SearchInputViewController : public TextFieldInputController,
                                  public LoadingAnimationViewDelegate,
                                  public MaskViewWithTableDelegate,
                                  public MerchantTypeControllerProtocol {
public:
    using WordList = std::vector<std::string>;
    static constexpr float kTopBarHeight = 45, kRowHeight = 45;

    // With a text (also an empty one) the field starts with it and a list answer also replaces
    // the screen below (the list it was opened from).
    SearchInputViewController(std::optional<std::string> searchText, std::shared_ptr<PlaceObject> specifyPlace);
    ~SearchInputViewController() override;
    std::string className() const override { return "SearchInputViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    std::optional<std::string> getPlaceholder() override;
    std::string getRightButtonTitle() override;

    // The text field.
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;

    // The table of history or suggestion words.
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    void inputButtonClicked(kit::Control& button);
    void fillTextFieldAndSendRequestWithSearchKey(const std::string& key);
    void sendRequestWithSearchKey(const std::string& key);
    void didFinishedRequestAction(const std::shared_ptr<RequestResult>& result);
    void showMapViewWithPoiSearchResult(const std::shared_ptr<PoiSearchResult>& result);
    void redrawMapWithCityCenterAndBoundsResult(const CityCenterAndBoundsResult& result);
    void maskTableCellClicked(int index) override;
    void modalBlackBackGroundViewClosed() override;

    // The shortcut bar.
    void segmentedValueChanged(CustomSegmentedControl& control);
    void searchFood();
    void searchHotel();
    void searchGroupon();
    void searchBusStation();
    void searchMore();
    void filterFinishedWithMainIndex(int mainIndex, int subIndex) override;
    void sendGrouponListRequest();
    void grouponListRequestFinishedAction(const std::shared_ptr<RequestResult>& result);

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    static std::shared_ptr<PlaceObject> basePlaceFromSpecifyPlace(const std::shared_ptr<PlaceObject>& place);

    // Fills the shown list from the text: the place history when it is empty, else suggestions.
    void setSuggestWordArrayWithSearchText(const std::string& text);
    // The list the table shows now (the history list itself or the suggestion list).
    const std::shared_ptr<WordList>& shownList() const { return shownList_; }
    bool showsHistory() const;

    bool needPopView = false;
    std::weak_ptr<SearchInputViewControllerDelegate> delegate;
    std::shared_ptr<WordList> suggestWordArray = std::make_shared<WordList>();
    std::shared_ptr<kit::AlertView> deleteHistoryWordAlert;
    std::string defaultSearchText;
    std::shared_ptr<PoiListRequest> poiListRequest;
    std::shared_ptr<PlaceObject> specifyPlace;
    std::shared_ptr<PlaceObject> basePlace;
    std::shared_ptr<CityListResultView> cityListResultView;
    std::vector<std::shared_ptr<CityAndNumberResult>> cityListTableDataSource;
    std::shared_ptr<MerchantTypeDataSource> merchantTypeDataSource;
    std::shared_ptr<GroupPurchaseRequest> grouponListRequest;

private:
    float addTopButtons();
    void addSuggestWordTableWithY(float y);
    void addPoiRequest();
    // The base place's position pair goes to the request, after clearing both pairs.
    void applyBasePlace(PoiRequest& request);
    std::shared_ptr<LoadingAnimationView> loadingView();
    void showMessage(const std::string& message);
    std::shared_ptr<SearchInputViewController> self();
    void endEditing();

    std::shared_ptr<WordList> shownList_;
    std::shared_ptr<CustomSegmentedControl> segmentedControl_;
    std::shared_ptr<LoadingAnimationView> loadingView_;
    bool focused_ = false;
};
