// The dishes of one place, page by page.
#pragma once

#include "channels/records/signature_dishes_result.h"
#include "protocol/poi_request.h"

class SignatureDishesRequest : public PoiRequest {
public:
    SignatureDishesRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    std::shared_ptr<SignatureDishesResult> signatureDishesResult() const {
        return std::dynamic_pointer_cast<SignatureDishesResult>(result());
    }

    int i = 0;
    std::optional<std::string> bias;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    // The offset is the number of dishes held; the time stamp stays.
    void resetParaForRetrieveMore() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
