// The generic record operations of the search server: read, create and update records, like lists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/base_request.h"

// Action type "d", version 13, the search URL of the server list taken at creation. `dty`
// names the kind of record, `op` the operation.
class DataOperateRequest : public BaseRequest {
public:
    static constexpr int kVersion = 13;

    DataOperateRequest(std::weak_ptr<void> delegate = {},
                       FinishedRequestAction finishedRequestAction = {});

    // resetParaForNewRequest, then the enciphered send.
    void sendSingleRequest() { sendRequest(); }

    void setDty(int value) { dty = value; }
    void setOp(std::string value) { op = std::move(value); }
    void setSubty(int value) { subty = value; }
    void setHs(std::optional<std::string> value) { hs = std::move(value); }

    int dty = 0;
    // Sent as it stands: the fixed operations, or JSON content already URL-encoded.
    std::string op;
    int subty = 0;
    std::optional<std::string> hs;

protected:
    // The base pieces, "&dty=…&op=…", "&subty=…" (when not 0), "&hs=…" (when set),
    // "&sessionid=…" (when logged in), then appendOwnPieces.
    void createQueryPara() override;
    virtual void appendOwnPieces() {}
    // "&name=value" under the one value rule, when the value is set and not empty.
    void appendPiece(const char* name, const std::optional<std::string>& value);
};

// Reads one record by its id, with the fields named by `nf` (two hex digits per field).
class RetrieveDataOperateRequest : public DataOperateRequest {
public:
    RetrieveDataOperateRequest(std::weak_ptr<void> delegate = {},
                               FinishedRequestAction finishedRequestAction = {});

    void setNf(std::optional<std::string> value) { nf = std::move(value); }
    void setDataId(std::optional<std::string> value) { dataId = std::move(value); }

    std::optional<std::string> nf;
    std::optional<std::string> dataId;

    // A new, empty result of the class the data type reads into; null for other types. The
    // survey's is the protocol's own; places and channel records come through the context's
    // record result maker.
    static std::shared_ptr<RequestResult> resultForDataType(int dty);

protected:
    void appendOwnPieces() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};

// Creates a record from key:value pairs (`entity`, values URL-encoded by the screens that
// build it, so it is sent as it stands).
class CreateDataOperateRequest : public DataOperateRequest {
public:
    CreateDataOperateRequest(std::weak_ptr<void> delegate = {},
                             FinishedRequestAction finishedRequestAction = {});

    void setEntity(std::optional<std::string> value) { entity = std::move(value); }
    std::optional<std::string> entity;

protected:
    void appendOwnPieces() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};

// A new review (data type 11).
class CreateRuzaRaduRequest : public CreateDataOperateRequest {
public:
    CreateRuzaRaduRequest(std::weak_ptr<void> delegate = {},
                          FinishedRequestAction finishedRequestAction = {});

protected:
    void resetParaForNewRequest() override;
};

// A partner order (data type 8).
class CreateOrderRequest : public CreateDataOperateRequest {
public:
    CreateOrderRequest(std::weak_ptr<void> delegate = {},
                       FinishedRequestAction finishedRequestAction = {});

    void setFlag(std::optional<std::string> value) { flag = std::move(value); }
    std::optional<std::string> flag;

protected:
    void appendOwnPieces() override;
    void resetParaForNewRequest() override;
};

// Changes a record's fields.
class UpdateDataOperateRequest : public DataOperateRequest {
public:
    UpdateDataOperateRequest(std::weak_ptr<void> delegate = {},
                             FinishedRequestAction finishedRequestAction = {});

    void setDataId(std::optional<std::string> value) { dataId = std::move(value); }
    void setEntity(std::optional<std::string> value) { entity = std::move(value); }
    std::optional<std::string> dataId;
    std::optional<std::string> entity;

protected:
    void appendOwnPieces() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};

// Lists of liked and unliked ids, carried as JSON in `op`.
class JsonDataOperateRequest : public DataOperateRequest {
public:
    JsonDataOperateRequest(std::weak_ptr<void> delegate = {},
                           FinishedRequestAction finishedRequestAction = {});

    // Review likes: op = URL-encoded json{"up":[…]} when there is an id; dty 11.
    void setRuzaRaduZanJsonContent(const std::vector<std::string>& ids);
    // Dish favourites: "up", "down" or both by which lists have ids (op unchanged with
    // neither); dty 24.
    void setFavouriteDishJsonContent(const std::vector<std::string>& liked,
                                     const std::vector<std::string>& unliked);
    // The non-empty ids, each quoted, joined by ",". A quote or backslash inside an id is
    // escaped, so an id cannot change the JSON around it.
    static std::string getJsonContent(const std::vector<std::string>& ids);

protected:
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};

// A record of a local-life channel, with a picture choice.
class RetrieveFindRequest : public RetrieveDataOperateRequest {
public:
    using RetrieveDataOperateRequest::RetrieveDataOperateRequest;

    void setPic(std::optional<std::string> value) { pic = std::move(value); }
    std::optional<std::string> pic;

protected:
    void appendOwnPieces() override;
};

// A film; its data source travels as the request's `dsrc`.
class RetrieveFilmRequest : public RetrieveFindRequest {
public:
    using RetrieveFindRequest::RetrieveFindRequest;
};

// The satisfaction survey (data type 21, fields 0, 1, 3, 4). The context keeps one without a
// delegate; the location service sends it for the city of the first fix.
class RetrieveUserSurveyRequest : public RetrieveDataOperateRequest {
public:
    RetrieveUserSurveyRequest(std::weak_ptr<void> delegate = {},
                              FinishedRequestAction finishedRequestAction = {});
};

// A coupon (data type 22, fields 0 to 9 and 16).
class RetrieveCouponRequest : public RetrieveDataOperateRequest {
public:
    RetrieveCouponRequest(std::weak_ptr<void> delegate = {},
                          FinishedRequestAction finishedRequestAction = {});
};
