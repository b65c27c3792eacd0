/*
 * Film results on the shared channel map. Each film's position, pin bubble, place and detail
 * screen come from the Film record stored as a kit::Value, with the cinema data held in filmNews.
 * The factory stores the filter fields before the view is built, and detailScreen later passes
 * them on to FilmDetailController.
 */
#include "search/screens/onmap/film_result_on_map_controller.h"

#include "channels/screens/film_detail_controller.h"
#include "search/screens/onmap/find_pin_info_views.h"

MapPoint FilmResultOnMapViewDataSource::location(int index) const {
    // Out-of-range indexes and films without cinema data give a default point.
    if (index < 0 || index >= resultCount()) return {};
    const auto& cinema = resultArray[static_cast<size_t>(index)]->filmNews;
    if (!cinema) return {};
    return {cinema->location.x, cinema->location.y};
}

FilmResultOnMapController::FilmResultOnMapController(const std::vector<std::shared_ptr<Film>>& results, int baseIndex,
                                                     bool isList, int firstIndexInArray,
                                                     std::shared_ptr<PlaceObject> specifyPlace)
    : ChannelResultOnMapController(channelValues(results), baseIndex, isList, firstIndexInArray,
                                   std::move(specifyPlace),
                                   {"FT", "FTC", "FTA", "FTD", "FTB", std::nullopt, std::nullopt, "FilmListController",
                                    "FilmDetailController"}) {}

std::shared_ptr<FilmResultOnMapController> FilmResultOnMapController::initWithResultArray(
    std::vector<std::shared_ptr<Film>> results, int baseIndex, bool isList, std::string flt, std::string scope,
    int timeIndex, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace) {
    auto screen = std::make_shared<FilmResultOnMapController>(results, baseIndex, isList, firstIndexInArray,
                                                              std::move(specifyPlace));
    screen->flt = std::move(flt);
    screen->scope = std::move(scope);
    screen->timeIndex_ = timeIndex;
    screen->location_ = location;
    // The view gets no base place of its own. The base place passed in goes only to the
    // controller.
    screen->setUpResultView(
        std::make_shared<FilmResultOnMapViewDataSource>(baseIndex, std::move(results), isList, firstIndexInArray),
        nullptr);
    return screen;
}

std::shared_ptr<MapPinInfoView> FilmResultOnMapController::getCurrentPinInfoView(int index) {
    auto film = recordAt<Film>(index);
    // Null when the index holds no film. Otherwise the bubble shows the name and hot value and is
    // wired by ownBubble.
    return film ? ownBubble(FindPinInfoView::initWithName(film->name, film->hot), index) : nullptr;
}

std::shared_ptr<PlaceObject> FilmResultOnMapController::getCurrentPlaceObject(int index) {
    auto film = recordAt<Film>(index);
    if (!film || !film->filmNews) return nullptr;
    // The place is the film's cinema, so a film without cinema data has none.
    return chosenPlace(film->filmNews->poiName, film->filmNews->location, film->addressText());
}

std::shared_ptr<kit::ViewController> FilmResultOnMapController::detailScreen(const kit::Value& result) {
    auto film = result.object<Film>();
    // A missing or empty uuid gives null, so pushDetailViewWithResult does its clean-up but pushes
    // nothing.
    if (!film || !film->uuid || film->uuid->empty()) return nullptr;
    return std::make_shared<FilmDetailController>(film, flt, scope, timeIndex_, location_, std::nullopt, basePlace);
}
