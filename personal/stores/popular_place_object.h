// One frequent place: its place text, address and point; empty until the user sets it.
#pragma once

#include <optional>
#include <string>

#include "context/coder_base_class.h"

class PopularPlaceObject : public CoderBaseClass {
public:
    static constexpr const char* kArchiveClassName = "PopularPlaceObject";

    std::string archiveClassName() const override { return kArchiveClassName; }
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("addr", addr), kit::archived("addr1", addr1), kit::archived("location", location)};
    }

    void setAddr(std::string value) { addr = std::move(value); }
    void setAddr1(std::optional<std::string> value) { addr1 = std::move(value); }
    void setLocation(std::optional<kit::Point> value) { location = value; }

    // The place text; empty while not set.
    std::string addr;
    std::optional<std::string> addr1;
    std::optional<kit::Point> location;
};
