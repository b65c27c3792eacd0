#include <algorithm>

#include "context/data_extensions.h"
#include "personal/stores/bookmark.h"
#include "protocol/xobject.h"
#include "search/records/poi.h"

namespace {

Bookmark::Record recordOf(const Poi& poi) {
    Bookmark::Record record;
    record["uuid"] = poi.uuid.value_or("");
    record["name"] = poi.name;
    record["data"] = poi.base64Data().value_or("");
    record["dataVersion"] = std::to_string(poi.dataVersion);
    return record;
}

bool samePlace(const Bookmark::Record& record, const Poi& poi) {
    auto it = record.find("uuid");
    return poi.uuid && !poi.uuid->empty() && it != record.end() && it->second == *poi.uuid;
}

}  // namespace

bool PoiBookMark::hasBookmarkRecord(const Poi& poi) const {
    return std::any_of(records().begin(), records().end(), [&](const Record& r) { return samePlace(r, poi); });
}

void PoiBookMark::addRecord(const std::shared_ptr<Poi>& poi) {
    if (!poi) return;
    std::erase_if(records(), [&](const Record& r) { return samePlace(r, *poi); });
    records().push_back(recordOf(*poi));
    writeAllRecordsToFile();
}

void PoiBookMark::deleteRecord(const Poi& poi) {
    if (std::erase_if(records(), [&](const Record& r) { return samePlace(r, poi); }) > 0) writeAllRecordsToFile();
}

void PoiBookMark::shouldReplaceObject(const std::shared_ptr<Poi>& poi) {
    if (!poi || !poi->isNewwest) return;
    for (Record& record : records()) {
        if (!samePlace(record, *poi)) continue;
        Record fresh = recordOf(*poi);
        if (auto alias = record.find("alias"); alias != record.end()) fresh["alias"] = alias->second;
        record = std::move(fresh);
        writeAllRecordsToFile();
        return;
    }
}

std::shared_ptr<Poi> PoiBookMark::poiWithRecord(const Record& record) {
    auto field = [&](const char* key) {
        auto it = record.find(key);
        return it == record.end() ? std::string() : it->second;
    };
    const std::string data = field("data");
    std::shared_ptr<Poi> poi;
    if (!data.empty()) {
        std::vector<uint8_t> bytes =
            getBase64DecodeData({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
        XobjectCursor cursor{bytes};
        if (auto map = Xobject::getXmapWithData(cursor); map && !cursor.failed) {
            poi = Poi::poiWithSubType(Poi::getSubtypeWithData(map.get()));
            if (poi) poi->parsePoiWithXmap(map.get());
        }
    }
    if (!poi) {
        poi = Poi::poiWithSubType(0);
        poi->name = field("name");
    }
    if (!field("uuid").empty() && !poi->uuid) poi->setUuid(field("uuid"));
    if (!data.empty()) poi->setBase64Data(data);
    poi->setIsNewwest(false);
    return poi;
}

std::string PoiBookMark::displayName(const Record& record) {
    for (const char* key : {"alias", "name"}) {
        auto it = record.find(key);
        if (it != record.end() && !it->second.empty()) return it->second;
    }
    return {};
}
