#include "channels/channel_records.h"

void Film::parseFilmWithXmap(const Xmap* map) {
    parseWithXmap(map);
    if (!map) return;
    if (auto text = map->get<Xstring>(1)) name = text->string;
    if (auto url = map->get<Xstring>(2)) listPicture->setUrl(url->string);
}
