// The answer of a frequent place's address input: the place text, its address and its point
// (x longitude, y latitude).
#pragma once

#include <optional>
#include <string>

#include "kit/base/geometry.h"

class SetTextLocationProtocol {
public:
    virtual ~SetTextLocationProtocol() = default;
    virtual void setText(const std::string& text, const std::optional<std::string>& address, kit::Point location) = 0;
};
