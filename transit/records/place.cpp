/*
 * Gives a place its archive form: the name as a plain property, and latlon through its own reader
 * and writer.
 */
#include "transit/records/place.h"

std::vector<kit::ArchiveProperty> Place::archiveProperties() {
    return {kit::archived("name", name),
            {"latlon", [this] { return kit::ArchiveValue(latlon); },
             [this](const kit::ArchiveValue& v) { latlon = v.point().value_or(kit::Point{0, 0}); }}};
}

void Place::registerArchiveClass() { kit::ArchiveClasses::add<Place>(kArchiveClassName); }
