/*
 * Builds search requests with version 13 and action type "s" against the search service URL.
 * createQueryPara appends the search fields, coordinates, session and extras to the base
 * parameters. Each new request or retrieve-more refreshes the timestamp.
 */
#include "protocol/poi_request.h"

#include <cstdio>

#include "context/context.h"
#include "kit/base/date_format.h"
#include "protocol/records/place_object.h"

PoiRequest::PoiRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    v = 13;
    at = "s";
    requestUrl = searchServiceUrl();
}

void PoiRequest::appendExt(const std::string& text) {
    // Empty text adds nothing; e.g. appendExt("a") then appendExt("b") on an empty ext gives
    // ";a;b".
    if (!text.empty()) ext += ";" + text;
}

void PoiRequest::setTimeStamp() { ts = kit::formatDate(kit::Date::now(), "yyy/MM/dd HH:mm:ss"); }

void PoiRequest::setSearchPlace(const PlaceObject& place) {
    // Only the chosen-place and map-centre types set coordinates; other types leave x, y, cx and
    // cy as they were.
    if (place.poiSearchType == PlaceObject::kChosenPlace) {
        x = place.longitude;
        y = place.latitude;
    } else if (place.poiSearchType == PlaceObject::kMapCenter) {
        cx = place.longitude;
        cy = place.latitude;
    }
}

void PoiRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    std::string& p = requestParameter_;
    p += "&dty=" + std::to_string(dty) + "&nf=" + withoutParameterBreaks(nf.value_or("")) +
         "&s=" + std::to_string(s) + "&w=" + std::to_string(w) + "&ts=" + withoutParameterBreaks(ts.value_or("")) +
         "&cmv=" + withoutParameterBreaks(cmv) + "&subty=" + std::to_string(subty) +
         "&hs=" + withoutParameterBreaks(hs);
    if (poiId) p += "&poiid=" + withoutParameterBreaks(*poiId);
    char piece[128];
    // A pair is sent only when both values are above zero; e.g. x 116.4 and y 39.9 give
    // "&x=116.400000&y=39.900000".
    if (x > 0 && y > 0) {
        std::snprintf(piece, sizeof piece, "&x=%f&y=%f", static_cast<double>(x), static_cast<double>(y));
        p += piece;
    }
    if (cx > 0 && cy > 0) {
        std::snprintf(piece, sizeof piece, "&cx=%f&cy=%f", static_cast<double>(cx), static_cast<double>(cy));
        p += piece;
    }
    if (auto session = Context::current().userSessionId(); session && !session->empty())
        p += "&sessionid=" + withoutParameterBreaks(*session);
    if (info) p += "&info=" + withoutParameterBreaks(*info);
    if (appendAction) p += "&appendaction=" + withoutParameterBreaks(*appendAction);
    if (!ext.empty()) p += "&ext=" + withoutParameterBreaks(ext);
}

void PoiRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    setTimeStamp();
    // The URL is looked up again so that a changed search service address takes effect.
    requestUrl = searchServiceUrl();
}

// Retrieving more refreshes only the timestamp; the URL and the other fields stay as they were.
void PoiRequest::resetParaForRetrieveMore() { setTimeStamp(); }
