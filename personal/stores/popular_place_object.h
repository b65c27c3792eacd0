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
        return {kit::archived("name", name), kit::archived("addr", addr), kit::archived("location", location),
                kit::archived("addr1", addr1)};
    }

    void setName(std::optional<std::string> value) { name = std::move(value); }
    void setAddr(std::string value) { addr = std::move(value); }
    void setAddr1(std::optional<std::string> value) { addr1 = std::move(value); }
    void setLocation(std::optional<kit::Point> value) { location = value; }

    // Set by no screen; kept in the archive for the layout's sake.
    std::optional<std::string> name;
    // The place text; empty while not set.
    std::string addr;
    std::optional<std::string> addr1;
    std::optional<kit::Point> location;
};
