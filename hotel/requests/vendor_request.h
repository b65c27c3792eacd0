// Asks the search server for the hotel vendors of a city (a place request of data type 26).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/records/vendor.h"
#include "protocol/poi_request.h"
#include "protocol/request_result.h"

class VendorResult : public RequestResult {
public:
    // Key 0 code, 1 description, 2 the vendor part (1 count, 2 the vendor maps).
    void parseResultWithXmap(const Xmap& map);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
    // In answer order; an element that holds no map still gives an empty vendor.
    std::vector<std::shared_ptr<Vendor>> vendorArray;
    int32_t vendorsNum = 0;
};

class VendorRequest : public PoiRequest {
public:
    static constexpr int kDataType = 26;

    VendorRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

protected:
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
