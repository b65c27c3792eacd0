/*
 * Parses the film list answer. The shared list parse runs first; then each map in the array under
 * key 2 is read as a Film. Its name and list picture address come from keys 1 and 2 of that map,
 * and the film is appended to the held result.
 */
#include "channels/requests/film_request.h"

#include "channels/records/channel_records.h"
#include "channels/records/data_list_result.h"

void FilmRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    DataListRequest::getResultWithXobject(map, data);
    auto held = dataListResult();
    if (!map || data.empty() || !held) return;
    auto list = map->get<Xarray>(2);
    if (!list || !list->elementArray) return;
    for (const auto& element : *list->elementArray) {
        auto filmMap = xobject_cast<Xmap>(element);
        // Elements that are not maps are skipped.
        if (!filmMap) continue;
        auto film = std::make_shared<Film>();
        film->parseFilmWithXmap(filmMap.get());
        // Key 1 the name, key 2 the list picture's address.
        if (auto text = filmMap->get<Xstring>(1); text && text->string) film->name = *text->string;
        if (auto url = filmMap->get<Xstring>(2)) film->listPicture->setUrl(url->string);
        held->dataListArray.push_back(std::move(film));
    }
}
