// The city list shared by the change-city and select-city screens: the located city, the
// municipalities and provinces that unfold into cities, and a city search.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "context/location_manager.h"
#include "mapdata/screens/foldable_and_searchable_list_view.h"
#include "mapdata/screens/province_city_data_source.h"

// Receives the city name chosen in the list; SwitchCityView holds this delegate only weakly.
class SwitchCityViewDelegate {
public:
    virtual ~SwitchCityViewDelegate() = default;
    // Called only with a present name, but that name may still be empty or the no-location text.
    virtual void cellClickedWithCityName(const std::optional<std::string>& cityName) = 0;
};

// The view is both the list's delegate and a location observer. It must be created through
// initWithFrame so that a shared_ptr owns it before viewWillAppear calls shared_from_this.
class SwitchCityView : public kit::View,
                       public FoldableAndSearchableTableDelegate,
                       public LocationEventHandleProtocol {
public:
    // Height in points of each section header; heightForHeader and the header view's frame both
    // use it.
    static constexpr float kHeaderHeight = 25;

    static std::shared_ptr<SwitchCityView> initWithFrame(const kit::Rect& frame,
                                                         std::weak_ptr<SwitchCityViewDelegate> delegate,
                                                         std::shared_ptr<ProvinceCityDataSource> dataSource);
    // Builds a bare view; only initWithFrame adds the list and sets the delegate and the data
    // source.
    explicit SwitchCityView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "SwitchCityView"; }

    // Location observer on while shown.
    void viewWillAppear();
    // Must follow each viewWillAppear so the location observer is taken off again.
    void viewWillDisappear();

    const std::shared_ptr<FoldableAndSearchableListView>& provinceCityListView() const {
        return provinceCityListView_;
    }
    const std::shared_ptr<ProvinceCityDataSource>& dataSource() const { return dataSource_; }

    // FoldableAndSearchableTableDelegate
    float subTableViewHeightForRow(kit::TableView& table, kit::IndexPath path) override;
    void searchableListViewDidSelectSearchTableRow(FoldableAndSearchableListView& list, kit::IndexPath path) override;
    void listViewDidSelectRow(FoldableAndSearchableListView& list, kit::IndexPath path) override;
    void foldableListViewDidSelectRow(FoldableAndSearchableListView& list, kit::IndexPath path,
                                      int subIndex) override;
    std::optional<float> heightForHeader(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& table, int section) override;

    // LocationEventHandleProtocol
    void handleLocationUpdateEvent(MapPoint location) override;
    void handleLocationFailEvent() override;

private:
    // Shared by the update handler and the failure handler: either one refreshes the located-city
    // row.
    void locationChanged();
    void choose(const std::optional<std::string>& cityName);

    // Weak, so the view does not keep its owning controller alive.
    std::weak_ptr<SwitchCityViewDelegate> delegate_;
    std::shared_ptr<ProvinceCityDataSource> dataSource_;
    std::shared_ptr<FoldableAndSearchableListView> provinceCityListView_;
};
