/*
 * Reads and writes the stored places as "poi" elements. Each place takes one element, plus a
 * second element flagged isRuzaRadu that carries the body of the place's review list. Loading
 * rebuilds a place from its attributes and keeps its body undecoded. A review element is attached
 * to an already loaded place that matches it, so it must follow that place in the file, and
 * writeRecordAt writes it in that order. Lookup matches by name and exact point, or by id, and
 * drives replacement and alias carry-over. The store type picks which alias field is shown.
 */
#include "personal/stores/poi_book_mark.h"

#include "account/records/ruza_radu.h"
#include "search/records/poi.h"

namespace {

// An id counts only when it is set and non-empty, so two places without ids never match by id.
bool hasId(const Poi& poi) { return poi.uuid && !poi.uuid->empty(); }

void writeElement(const Poi& poi, const char* isRuzaRadu, const std::optional<std::string>& body, std::string& out) {
    out += '\t';
    out += '<';
    out += PoiBookMark::kElementName;
    Bookmark::appendAttribute(out, "name", poi.name);
    Bookmark::appendAttribute(out, "x", Bookmark::formatFloat(poi.location.x));
    Bookmark::appendAttribute(out, "y", Bookmark::formatFloat(poi.location.y));
    Bookmark::appendAttribute(out, "v", std::to_string(poi.dataVersion));
    Bookmark::appendAttribute(out, "uuid", poi.uuid.value_or(""));
    if (poi.aliasForBookmark) Bookmark::appendAttribute(out, "alias", *poi.aliasForBookmark);
    if (poi.aliasForRecentBrowser)
        Bookmark::appendAttribute(out, "aliasForRecentBrowser", *poi.aliasForRecentBrowser);
    Bookmark::appendAttribute(out, "isRuzaRadu", isRuzaRadu);
    out += ">\n";
    if (body) out += *body;
    out += "\n\t</";
    out += PoiBookMark::kElementName;
    out += ">\n";
}

}  // namespace

std::shared_ptr<PoiBookMark> PoiBookMark::initWithType(int type, const std::string& fileName) {
    std::shared_ptr<PoiBookMark> store(new PoiBookMark(type, fileName));
    store->load();
    return store;
}

std::optional<std::string>& PoiBookMark::aliasOf(Poi& poi) const {
    return type() == 0 ? poi.aliasForBookmark : poi.aliasForRecentBrowser;
}

void PoiBookMark::getAllRecordFromXmlNode(const BookmarkElement& element) {
    auto poi = std::make_shared<Poi>();
    // The defaults are version 0 and point (-1,-1). An element without v is therefore dropped, and
    // one missing x or y keeps no point.
    poi->dataVersion = 0;
    poi->location = {-1, -1};
    int isRuzaRadu = 0;
    float x = -1, y = -1;
    for (const auto& [name, value] : element.attributes) {
        if (name == "name") poi->name = value;
        else if (name == "uuid") poi->setUuid(value);
        else if (name == "alias") poi->aliasForBookmark = value;
        else if (name == "aliasForRecentBrowser") poi->aliasForRecentBrowser = value;
        else if (name == "x") x = static_cast<float>(parseFloat(value));
        else if (name == "y") y = static_cast<float>(parseFloat(value));
        else if (name == "v") poi->dataVersion = parseInt(value);
        else if (name == "isRuzaRadu") isRuzaRadu = parseInt(value);
    }
    // A zero or negative coordinate keeps the default point. Example: x=116.3 with y=0 leaves
    // (-1,-1).
    if (x > 0 && y > 0) poi->location = {x, y};
    if (element.body) poi->setBase64Data(element.body);
    // Only version 13 elements are kept; all others are skipped without notice.
    if (poi->dataVersion != 13) return;
    if (isRuzaRadu != 0) {
        // The review element is matched by name, point and id against the places loaded so far. A
        // review element with no such place is dropped.
        const int index = getRecordIndexWithObject(poi);
        if (index < 0) return;
        auto reviews = std::make_shared<RuzaRaduResult>();
        if (element.body) reviews->base64Data.assign(element.body->begin(), element.body->end());
        recordArray_[static_cast<size_t>(index)]->ruzaRaduResult = std::move(reviews);
        return;
    }
    // A place element without a body is not loaded.
    if (element.body) recordArray_.push_back(std::move(poi));
}

void PoiBookMark::writeRecordAt(size_t index, std::string& out) const {
    const Poi* poi = recordArray_[index].get();
    if (!poi) return;
    // The place goes out with isRuzaRadu 0 first, and its review element follows. This is the
    // order loading needs to attach the reviews.
    writeElement(*poi, "0", poi->base64Data(), out);
    if (poi->ruzaRaduResult) {
        const auto& text = poi->ruzaRaduResult->base64Data;
        writeElement(*poi, "1", std::string(text.begin(), text.end()), out);
    }
}

int PoiBookMark::getRecordIndexWithObject(const std::shared_ptr<Poi>& poi) const {
    if (!poi) return -1;
    for (size_t i = 0; i < recordArray_.size(); ++i) {
        const Poi* kept = recordArray_[i].get();
        if (!kept) continue;
        // Either rule can hit, and the first index that matches by either rule wins, scanning
        // oldest first.
        if (kept->name == poi->name && kept->location.x == poi->location.x && kept->location.y == poi->location.y)
            return static_cast<int>(i);
        if (hasId(*kept) && hasId(*poi) && *kept->uuid == *poi->uuid) return static_cast<int>(i);
    }
    return -1;
}

void PoiBookMark::clearAliasAt(size_t index) {
    if (auto& poi = recordArray_[index]) aliasOf(*poi).reset();
}

void PoiBookMark::setAliasForObject(const std::shared_ptr<Poi>& fresh, const std::shared_ptr<Poi>& stored) {
    if (fresh && stored) aliasOf(*fresh) = aliasOf(*stored);
}

void PoiBookMark::shouldReplaceObject(const std::shared_ptr<Poi>& poi) {
    // A place replaces a stored one only when the place is marked newest and the stored one is
    // not. So two complete copies never swap back and forth.
    if (!poi || !poi->isNewwest) return;
    const int index = getRecordIndexWithObject(poi);
    if (index < 0) return;
    auto& stored = recordArray_[static_cast<size_t>(index)];
    if (stored->isNewwest) return;
    aliasOf(*poi) = aliasOf(*stored);
    stored = poi;
    // Only the bookmark store (type 0) rewrites its file here; the recent store keeps the change
    // in memory only.
    if (type() == 0) writeAllRecordsToFile();
}
