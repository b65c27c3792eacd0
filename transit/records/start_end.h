// The start and end places that the modes of the route plan screen share.
#pragma once

#include <memory>

#include "transit/records/place.h"

class StartEnd {
public:
    StartEnd(std::shared_ptr<Place> start, std::shared_ptr<Place> end)
        : start_(std::move(start)), end_(std::move(end)) {}
    static std::shared_ptr<StartEnd> initWithStart(std::shared_ptr<Place> start, std::shared_ptr<Place> end) {
        return std::make_shared<StartEnd>(std::move(start), std::move(end));
    }
    // The same two place objects as the other pair.
    static std::shared_ptr<StartEnd> initWithStartEnd(const StartEnd& other) {
        return std::make_shared<StartEnd>(other.start_, other.end_);
    }

    const std::shared_ptr<Place>& start() const { return start_; }
    const std::shared_ptr<Place>& end() const { return end_; }
    void swapStartEnd() { start_.swap(end_); }

private:
    std::shared_ptr<Place> start_, end_;
};
