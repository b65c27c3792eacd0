// The reviews of one place, or of the logged-in user, page by page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/records/ruza_radu.h"
#include "protocol/poi_request.h"

// Answer: key 0 code, 1 text, 2 the review part (1 total, 2 the review maps, 3 info). The
// pages collect in one result; the stamps it keeps drive "before" and "after" paging.
class RuzaRaduRequest : public PoiRequest {
public:
    static constexpr int kDataType = 11;
    RuzaRaduRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    void setS(int number) { s = number; }
    void setRef(std::optional<std::string> value) { ref = std::move(value); }
    void setTime(std::optional<std::string> value) { time = std::move(value); }
    void setDirection(std::optional<std::string> value) { direction = std::move(value); }
    void setBias(std::optional<std::string> value) { bias = std::move(value); }
    void setPoiId(std::optional<std::string> value) { poiId = std::move(value); }
    // Passed on to the result the request holds.
    void setNewAndOldTimeStamp(const std::optional<std::string>& stamp);
    std::shared_ptr<RuzaRaduResult> ruzaRaduResult() const {
        return std::dynamic_pointer_cast<RuzaRaduResult>(result());
    }

    std::optional<std::string> ref;
    std::optional<std::string> time;
    std::optional<std::string> direction;
    std::optional<std::string> bias;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
