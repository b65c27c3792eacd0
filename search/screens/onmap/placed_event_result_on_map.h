// The result maps of exhibitions and shows, which differ only in their codes and detail screen.
#pragma once

#include <memory>
#include <vector>

#include "channels/records/channel_records.h"
#include "search/screens/onmap/channel_result_on_map_controller.h"
#include "search/screens/onmap/find_pin_info_views.h"

// Templates shared by the exhibition and show result maps. R is the record type and must offer a
// name, hot, placeName, address, location and uid; Detail is the screen built from one record. The
// data source uses each record's own location as its pin. The controller turns the same record
// into a hot-level bubble, a chosen place and a detail screen. Subclasses call the protected
// constructor with their codes, and then call setUp to build the results view.
template <class R>
class PlacedEventResultOnMapViewDataSource : public ChannelResultOnMapViewDataSource {
public:
    PlacedEventResultOnMapViewDataSource(int baseIndex, std::vector<std::shared_ptr<R>> resultArray, bool isList,
                                         int firstIndexInArray)
        : ChannelResultOnMapViewDataSource(baseIndex, static_cast<int>(resultArray.size()), isList, firstIndexInArray, 6),
          resultArray(std::move(resultArray)) {}
    MapPoint location(int index) const override {
        // An out-of-range index gives the default point rather than reading past the array.
        if (index < 0 || index >= resultCount()) return {};
        const kit::Point p = resultArray[static_cast<size_t>(index)]->location;
        return {p.x, p.y};
    }
    std::vector<std::shared_ptr<R>> resultArray;
};

template <class R, class Detail>
class PlacedEventResultOnMapController : public ChannelResultOnMapController {
public:
    std::shared_ptr<MapPinInfoView> getCurrentPinInfoView(int index) override {
        // Returns null when the index has no record of type R, so the bubble strip leaves that
        // page empty.
        auto r = this->template recordAt<R>(index);
        return r ? ownBubble(FindPinInfoView::initWithName(r->name, r->hot), index) : nullptr;
    }
    std::shared_ptr<PlaceObject> getCurrentPlaceObject(int index) override {
        auto r = this->template recordAt<R>(index);
        // The chosen place is built from the record's place name, location and address, not from
        // the event's own name.
        return r ? chosenPlace(r->placeName, r->location, r->address) : nullptr;
    }

protected:
    // The records are turned into values for the base; setUp must then be given the same list so
    // that pin indexes match page indexes.
    PlacedEventResultOnMapController(const std::vector<std::shared_ptr<R>>& results, int baseIndex, bool isList,
                                     int firstIndexInArray, std::shared_ptr<PlaceObject> basePlace,
                                     ChannelResultCodes codes)
        : ChannelResultOnMapController(channelValues(results), baseIndex, isList, firstIndexInArray,
                                       std::move(basePlace), std::move(codes)) {}
    // Base place to the screen; its pin only in a list.
    void setUp(std::vector<std::shared_ptr<R>> results, int baseIndex, int firstIndexInArray) {
        setUpResultView(std::make_shared<PlacedEventResultOnMapViewDataSource<R>>(baseIndex, std::move(results), isList,
                                                                                firstIndexInArray),
                        isList ? basePlace : nullptr);
    }
    std::shared_ptr<kit::ViewController> detailScreen(const kit::Value& result) override {
        auto r = result.object<R>();
        // A record with no uid, or an empty one, opens nothing. Otherwise Detail is built from the
        // record alone.
        if (!r || !r->uid || r->uid->empty()) return nullptr;
        return std::make_shared<Detail>(r);
    }
};
