// The report that a place was opened, and from where.
#pragma once

#include <string>

class PoiStatisticsRequest {
public:
    // Keeps the place id, data type 1, the sub-type, the source and the rank, and sends the
    // report. The report's wire form belongs to the place screens; until they land it is
    // counted only.
    void sendPoiStatisticsRequest(int rank, int subType, const std::string& poiId,
                                  const std::string& dsrc);

    std::string poiId;
    int dataType = 0;
    int subType = 0;
    std::string dsrc;
    int rank = 0;
    int sent = 0;
};
