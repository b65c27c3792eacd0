// Results of the generic record operations: read one record, create, update.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/request_result.h"
#include "protocol/xobject.h"

// The answer to a record read: key 0 code, key 1 description, key 2 the record map.
class RetrieveDataOpResult : public RequestResult {
public:
    // Walks the answer's pairs; the record map goes to parseResultWithXmap with the answer's
    // bytes, so the record can keep its raw bytes by its dataRange.
    virtual void parseRetrieveDataOpResultWithXmap(const Xmap& map, const std::vector<uint8_t>& data);
    // Fills the record; the base has none.
    virtual void parseResultWithXmap(const Xmap& record, const std::vector<uint8_t>& data);

    int responseCode = 0;
    std::optional<std::string> responseDes;
};

// The satisfaction survey: whether the user answered it, and where it is.
class UserSurveyOpResult : public RetrieveDataOpResult {
public:
    // Keys 0 code, 1 description, 3 hasSubmitted, 4 url; key 2 is not read.
    void parseRetrieveDataOpResultWithXmap(const Xmap& map, const std::vector<uint8_t>& data) override;

    int hasSubmitted = 0;
    std::optional<std::string> url;
};

// The answer to a record creation: key 0 code, key 1 description, further keys by kind.
class CreateDataOpResult : public RequestResult {
public:
    void parseCreateDataOpResultWithXmap(const Xmap& map);
    // One pair with a key other than 0 and 1; the base reads none.
    virtual void parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair& pair);

    int responseCode = 0;
    std::optional<std::string> responseDes;
};

// A new review: key 3 timeStamp, 4 its id, 5 its like count.
class CreateRuzaRaduResult : public CreateDataOpResult {
public:
    void parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair& pair) override;

    std::optional<std::string> timeStamp;
    std::optional<std::string> ruzaRaduUid;
    int64_t zanNum = 0;
};

// A partner order: key 2 the partner's order page.
class CreateOrderResult : public CreateDataOpResult {
public:
    void parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair& pair) override;

    std::optional<std::string> url;
};

// The answer to a record update: key 0 code, 1 description, 3 timeStamp.
class UpdateDataOpResult : public RequestResult {
public:
    void parseUpdateDataOpResultWithXmap(const Xmap& map);

    int responseCode = 0;
    std::optional<std::string> responseDes;
    std::optional<std::string> timeStamp;
};

// The integer of a response-code pair as the signed 32-bit number the convention defines;
// nothing when the value is no integer.
std::optional<int> responseCodeValue(const std::shared_ptr<Xobject>& value);
