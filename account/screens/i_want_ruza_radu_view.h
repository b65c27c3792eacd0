// The screen that chooses a place to review: bookmarked and recently viewed places that accept
// reviews and that the server still lets stand, then the server's places of the city, page by
// page. A place opens its detail screen, where the review is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/base/base_view_controller.h"
#include "ui/lists/ui_table_view_pull.h"

class DataListItem;
class Poi;
class PoiListRequest;
class PoiSearchResult;
class ShadowView;
namespace kit {
class Button;
}  // namespace kit

class IWantRuzaRaduView : public BaseViewController, public UITableViewScrollDelegate {
public:
    // The More screen makes it with no delegate and no action: nothing is called back.
    IWantRuzaRaduView();
    ~IWantRuzaRaduView() override;
    std::string className() const override { return "IWantRuzaRaduView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void finishedCheckPoiUidRequestAction(const std::shared_ptr<PoiSearchResult>& result);
    void finishedRequestAction(const std::shared_ptr<PoiSearchResult>& result);

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;
    void hasScrolledToBottom(UITableViewPull& table) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The session actions after a login alert: the request again, after one pop of the main
    // stack for the login-screen variants.
    void sendPoiListNewRequest();
    void popViewAndSendPoiListNewRequest();
    void sendCheckPoiUidNewRequest();
    void popViewAndSendCheckPoiUidNewRequest();

    // A stored place read from its record; false when its record is there but does not read.
    static bool decodePoi(Poi& poi);
    // A place the user may review: it has an id and review mode 1, 2 or 3.
    static bool isLocalCandidate(const Poi& poi);
    // Takes the server places from `from` on into the list, leaving out those already listed
    // as local candidates; each gets its position in the answer after the local ones as index.
    // Returns the position after the last place looked at.
    static size_t appendServerPlaces(const std::vector<std::shared_ptr<DataListItem>>& received, size_t from,
                                     const std::unordered_set<std::string>& localUids, int numLocal,
                                     std::vector<std::shared_ptr<Poi>>& list);

    void fillBaseTableViewDataSource();
    void poiSearchButtonClicked();

    static float rowHeight();

    // The listed places, in display order.
    std::vector<std::shared_ptr<Poi>> placeList;
    // Every local candidate's id, also of those the check removed later.
    std::unordered_set<std::string> localPoiDic;
    int numLocalPoi = 0;
    std::shared_ptr<PoiListRequest> checkPoiUidRequest;
    std::shared_ptr<PoiListRequest> poiListRequest;
    bool checkOk = false;
    bool hasRequest = false;
    int64_t numAllResultOnServer = 0;
    size_t indexObtained = 0;
    std::shared_ptr<UITableViewPull> tableViewPull;
    std::shared_ptr<ShadowView> searchTextBackgroundView;
    std::shared_ptr<kit::Button> poiSearchButton;

private:
    void showLoadingAnimation();
    void hideLoadingViews();
    void sendPlaceListPage();
};
