/*
 * Stores the fields of the latest report and increments the counter; each call overwrites the
 * fields of the previous one.
 */
#include "search/poi_statistics_request.h"

void PoiStatisticsRequest::sendPoiStatisticsRequest(int rank, int subType,
                                                     const std::string& poiId,
                                                     const std::string& dsrc) {
    this->poiId = poiId;
    dataType = 1;
    this->subType = subType;
    this->dsrc = dsrc;
    this->rank = rank;
    ++sent;
}
