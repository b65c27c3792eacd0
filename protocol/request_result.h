// The root of the result objects that requests hand to their delegates.
#pragma once

#include <optional>
#include <string>

struct XkeyValuePair;

// Callers cast down with std::dynamic_pointer_cast to the result class of the request they sent.
class RequestResult {
public:
    virtual ~RequestResult() = default;
};

// The head every answer map begins with: key 0 the response code, key 1 its description. Takes
// such a pair into the fields (a value of another kind leaves its field as it was); false for
// any other key, which the caller reads itself.
bool readResponseHead(const XkeyValuePair& pair, int& responseCode, std::optional<std::string>& responseDes);
