// The detail screen of an exhibition, the twin of the show's.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/show_detail_controller.h"

class ExhibitionDetailController : public PlacedEventDetailController {
public:
    // From the exhibition list or the exhibitions on the map: the list's record.
    explicit ExhibitionDetailController(std::shared_ptr<Exhibition> findResult);
    // From a place's detail: the place and the index of the abstract in its list.
    ExhibitionDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx);
    std::string className() const override { return "ExhibitionDetailController"; }

    static std::shared_ptr<Exhibition> getExhibitionFromPoi(const std::shared_ptr<Poi>& poi, int dyPoiIdx);

protected:
    std::shared_ptr<kit::ViewController> makeMapScreen() override;
};
