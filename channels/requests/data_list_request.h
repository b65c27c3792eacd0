// The list request of the local-life channels: a place request that also sends its filter version.
#pragma once

#include "channels/records/data_list_result.h"
#include "protocol/poi_request.h"

class DataListRequest : public PoiRequest {
public:
    // Data types: 2 group purchase, 4 film, 13 show, 14 exhibition.
    DataListRequest(int dty, std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    void setPic(std::optional<std::string> value) { pic = std::move(value); }
    std::shared_ptr<DataListResult> dataListResult() const {
        return std::dynamic_pointer_cast<DataListResult>(result());
    }
    // The metadata dictionary of the request's data type in the context; null without one.
    FilterDictionary* filtersDictionary() const;

    int i = 0;
    std::optional<std::string> flt;
    std::optional<std::string> pic;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void resetParaForRetrieveMore() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
