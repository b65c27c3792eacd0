// A film on the shared map at its cinema, opened from the film's detail screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/channel_records.h"
#include "search/screens/onmap/channel_result_on_map_controller.h"

class FilmResultOnMapViewDataSource : public ChannelResultOnMapViewDataSource {
public:
    FilmResultOnMapViewDataSource(int baseIndex, std::vector<std::shared_ptr<Film>> resultArray, bool isList,
                                  int firstIndexInArray)
        : ChannelResultOnMapViewDataSource(baseIndex, static_cast<int>(resultArray.size()), isList, firstIndexInArray, 6),
          resultArray(std::move(resultArray)) {}
    // The cinema's location; (0, 0) without a cinema.
    MapPoint location(int index) const override;
    std::vector<std::shared_ptr<Film>> resultArray;
};

class FilmResultOnMapController : public ChannelResultOnMapController {
public:
    // The place goes to the screen, never to the map as a pin.
    static std::shared_ptr<FilmResultOnMapController> initWithResultArray(
        std::vector<std::shared_ptr<Film>> results, int baseIndex, bool isList, std::string flt, std::string scope,
        int timeIndex, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace);
    FilmResultOnMapController(const std::vector<std::shared_ptr<Film>>& results, int baseIndex, bool isList,
                              int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "FilmResultOnMapController"; }

    std::shared_ptr<MapPinInfoView> getCurrentPinInfoView(int index) override;
    std::shared_ptr<PlaceObject> getCurrentPlaceObject(int index) override;

    std::string flt, scope;

protected:
    std::shared_ptr<kit::ViewController> detailScreen(const kit::Value& result) override;

private:
    int timeIndex_ = 0;
    kit::Point location_;
};
