// The other channel list requests: the cinemas of a film, the shops of a group purchase, shows
// and exhibitions.
#pragma once

#include "channels/requests/data_list_request.h"

// The cinemas showing one film (data type 3).
class FilmNewsRequest : public DataListRequest {
public:
    FilmNewsRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});
    void setMvuid(std::optional<std::string> value) { mvuid = std::move(value); }
    void setSelLocation(kit::Point point) { selLocation = point; }

    std::optional<std::string> mvuid;
    // A point to list around in place of the device's position; (0, 0) for none.
    kit::Point selLocation;

protected:
    void resetParaForNewRequest() override;
    std::shared_ptr<DataListResult> makeResult() const override;
    void appendOwnPara() override;
};

// The shops of one group purchase (data type 16).
class GroupPurchaseShopRequest : public DataListRequest {
public:
    GroupPurchaseShopRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});
    void setTguid(std::optional<std::string> value) { tguid = std::move(value); }
    void setSelLocation(kit::Point point) { selLocation = point; }

    std::optional<std::string> tguid;
    kit::Point selLocation;

protected:
    void resetParaForNewRequest() override;
    std::shared_ptr<DataListResult> makeResult() const override;
    void appendOwnPara() override;
};

class ShowRequest : public DataListRequest {
public:
    ShowRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

protected:
    std::shared_ptr<DataListResult> makeResult() const override;
};

class ExhibitionRequest : public DataListRequest {
public:
    ExhibitionRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

protected:
    std::shared_ptr<DataListResult> makeResult() const override;
};
