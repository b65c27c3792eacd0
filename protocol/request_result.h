// The root of the result objects that requests hand to their delegates.
#pragma once

// Callers cast down with std::dynamic_pointer_cast to the result class of the request they sent.
class RequestResult {
public:
    virtual ~RequestResult() = default;
};
