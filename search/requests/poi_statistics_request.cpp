/*
 * Sends the report that a place was opened. The constructor sets the action and version, each send
 * stores the place fields and takes the feedback address again, and the query adds poiid, subty,
 * poirank and dty to the base parameters.
 */
#include "search/requests/poi_statistics_request.h"

#include "protocol/feedback_request.h"

PoiStatisticsRequest::PoiStatisticsRequest() {
    at = "f";
    v = 13;
    requestUrl = FeedbackRequest::defaultFeedbackUrl();
}

void PoiStatisticsRequest::sendPoiStatisticsRequest(int rank, int subType,
                                                     const std::string& poiId,
                                                     const std::string& dsrc) {
    this->poiId = poiId;
    // This path always reports data type 1.
    dataType = 1;
    this->subType = subType;
    this->dsrc = dsrc;
    this->rank = rank;
    sendPoiStatisticsRequest();
}

void PoiStatisticsRequest::sendPoiStatisticsRequest() {
    // Taken at each send: the context makes this object before its server list exists.
    requestUrl = FeedbackRequest::defaultFeedbackUrl();
    ++sent;
    sendRequest();
}

void PoiStatisticsRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    // An empty id is left out of the query.
    if (!poiId.empty()) requestParameter_ += "&poiid=" + withoutParameterBreaks(poiId);
    // A negative sub-type is left out.
    if (subType >= 0) requestParameter_ += "&subty=" + std::to_string(subType);
    requestParameter_ += "&poirank=" + std::to_string(rank) + "&dty=" + std::to_string(dataType);
}
