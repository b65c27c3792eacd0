// The detail screen of a film and its cinema; so far only what opens it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

class FilmDetailController : public BaseViewController {
public:
    FilmDetailController(std::shared_ptr<Film> findResult, std::string flt, std::string scope, int timeIndex,
                         kit::Point location, std::optional<std::string> dsrc, std::shared_ptr<PlaceObject> specifyPlace)
        : findResult(std::move(findResult)), flt(std::move(flt)), scope(std::move(scope)), timeIndex(timeIndex),
          location(location), dsrc(std::move(dsrc)), specifyPlace(std::move(specifyPlace)) {}
    std::string className() const override { return "FilmDetailController"; }

    std::shared_ptr<Film> findResult;
    std::string flt, scope;
    int timeIndex;
    kit::Point location;
    std::optional<std::string> dsrc;
    std::shared_ptr<PlaceObject> specifyPlace;
};
