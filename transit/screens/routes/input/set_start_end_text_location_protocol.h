// How the address input and the station chooser hand a chosen start or end back to the route search screen.
#pragma once

#include <optional>
#include <string>

#include "kit/base/geometry.h"

class SetStartEndTextLocationProtocol {
public:
    virtual ~SetStartEndTextLocationProtocol() = default;
    // Sets the place, comes back to the search screen and searches when the other end has a name.
    virtual void setStartText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                              kit::Point location) = 0;
    virtual void setEndText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                            kit::Point location) = 0;
    // Sets the place only.
    virtual void setOnlyStartText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                                  kit::Point location) = 0;
    virtual void setOnlyEndText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                                kit::Point location) = 0;
};
