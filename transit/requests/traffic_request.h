// The request for bus, car or walking routes between two places.
#pragma once

#include <optional>
#include <string>

#include "protocol/base_request.h"
#include "transit/records/traffic_result.h"

class TrafficRequest : public BaseRequest {
public:
    // Route kinds asked for.
    enum Type { kBus = 1, kCar = 2, kWalking = 3 };

    TrafficRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // The plan kind of the answer: walking 1, bus 2, car 3; bus for an unknown route kind.
    int32_t getTrafficPlanType() const;
    std::shared_ptr<TrafficResult> trafficResult() const {
        return std::dynamic_pointer_cast<TrafficResult>(result());
    }

    int32_t type = 0;
    // The car route preference; sent only for car routes.
    int32_t bias = 1;
    int32_t i = 0;
    int32_t s = 5;
    int32_t w = 1;
    // x longitude, y latitude; a point is set only when both are above 0.
    kit::Point startLocation, endLocation;
    std::optional<std::string> startName, endName;
    // Kept for the screens; never sent.
    std::optional<std::string> startAddress, endAddress;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
