// The films a cinema shows, with the size of their list pictures.
#pragma once

#include "channels/requests/data_list_request.h"

// Answer: key 0 code, 1 text, 2 the film maps.
class FilmRequest : public DataListRequest {
public:
    static constexpr int kDataType = 4;
    FilmRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {})
        : DataListRequest(kDataType, std::move(delegate), std::move(finishedRequestAction)) {}
    void setPoiId(std::optional<std::string> value) { poiId = std::move(value); }

protected:
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
