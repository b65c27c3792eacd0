// The report that a place was opened, and from where.
#pragma once

#include <string>

#include "protocol/base_request.h"

// Sent to the fixed address of the search service, without retry or listener: a failed
// report is dropped. The context owns one; a new report replaces one still running.
class PoiStatisticsRequest : public BaseRequest {
public:
    PoiStatisticsRequest();

    // Keeps the place id, data type 1, the sub-type, the source and the rank, and sends the
    // report.
    void sendPoiStatisticsRequest(int rank, int subType, const std::string& poiId,
                                  const std::string& dsrc);
    void sendPoiStatisticsRequest();

    std::string poiId;
    int dataType = 0;
    // Sent only when 0 or more.
    int subType = 0;
    int rank = 0;
    // Reports sent by this object.
    int sent = 0;

protected:
    void createQueryPara() override;
};
