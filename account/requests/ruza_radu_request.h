// The reviews of one place, page by page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/records/ruza_radu.h"
#include "protocol/poi_request.h"

// Answer: key 0 code, 1 text, 2 the review maps, 3 the number of reviews on the server.
class RuzaRaduRequest : public PoiRequest {
public:
    static constexpr int kDataType = 11;
    RuzaRaduRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    void setS(int number) { s = number; }
    void setRef(std::optional<std::string> value) { ref = std::move(value); }
    void setPoiId(std::optional<std::string> value) { poiId = std::move(value); }
    std::shared_ptr<RuzaRaduResult> ruzaRaduResult() const {
        return std::dynamic_pointer_cast<RuzaRaduResult>(result());
    }

    int i = 0;
    std::optional<std::string> ref;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
