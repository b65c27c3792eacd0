// Signs the guest up for a hotel chain's membership through the partner service.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/requests/request_fields.h"
#include "protocol/base_request.h"
#include "protocol/request_result.h"

class Xmap;

class SevenDayRegisterResult : public RequestResult {
public:
    void parseResultWithXmap(const Xmap& map);

    int32_t responseCode = 0;
    // The new membership card number on success.
    std::optional<std::string> responseDes;
};

// No action type, version 0, the partner service's URL (taken again on every send): the
// common pieces, "&task=2", the three entries, then the location pieces.
class SevenDayRegisterRequest : public BaseRequest {
public:
    SevenDayRegisterRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // An identity number never travels in the clear: bound for a URL that is not HTTPS, nothing
    // is sent and the finish action receives no result on the next turn of the run loop.
    void sendNewRequest();

    int32_t task = 2;
    std::optional<std::string> userName, mobile, idCardNo;

    static const std::array<RequestTextField<SevenDayRegisterRequest>, 3> kFields;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
