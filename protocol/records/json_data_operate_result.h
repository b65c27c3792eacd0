// The result of the like and favourite lists: the answer's response code and description.
#pragma once

#include <optional>
#include <string>

#include "protocol/request_result.h"

class Xmap;

class JsonDataOperateResult : public RequestResult {
public:
    // Key 0 response code, key 1 description; missing keys leave the fields as they are.
    void parseResultWithXmap(const Xmap* map);

    long responseCode = -1;
    std::optional<std::string> responseDescription;
};
