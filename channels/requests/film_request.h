// The film list request (data type 4); also the films of one place.
#pragma once

#include "channels/requests/data_list_request.h"

class FilmRequest : public DataListRequest {
public:
    static constexpr int kDataType = 4;
    static constexpr const char* kFields = "0001030406" "0709" "2b0d202c";
    FilmRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});
    void setPoiId(std::optional<std::string> value) { poiId = std::move(value); }
    void setMvuid(std::optional<std::string> value) { mvuid = std::move(value); }

    // The last film of the list so far: the server continues after it.
    std::optional<std::string> mvuid;

protected:
    std::shared_ptr<DataListResult> makeResult() const override;
    void appendOwnPara() override;
};
