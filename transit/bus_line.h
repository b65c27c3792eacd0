// A bus line as the line results and the description blocks read it.
#pragma once

#include <optional>
#include <string>

class BusLine {
public:
    std::string lineName;
    // The line's total-length text; none or empty when the server sent none.
    std::optional<std::string> totalLengthInfo;

    bool hasTotalLengthInfo() const;
};
