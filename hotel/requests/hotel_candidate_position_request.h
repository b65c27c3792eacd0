// A typed hotel position: the text goes to the search server, which answers places or an area.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hotel/records/hotel_candidate_position_result.h"
#include "protocol/poi_request.h"

class HotelCandidatePositionRequest : public PoiRequest {
public:
    static constexpr int kDataType = 5;

    HotelCandidatePositionRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    std::shared_ptr<HotelCandidatePositionResult> candidateResult() const {
        return std::dynamic_pointer_cast<HotelCandidatePositionResult>(result());
    }

    std::optional<std::string> cfv;

protected:
    // The place pieces, then the city's metadata version and the text, each when there is one.
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
