// A named point: a route end, a plan's station, a bus-line stop or a bus-alarm station.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/base/keyed_archive.h"

// Made once and never changed afterwards; archived under the class name "Place" with the
// properties "name" and "latlon" (a missing "latlon" reads as the zero point).
class Place : public kit::Archivable {
public:
    static constexpr const char* kArchiveClassName = "Place";

    Place() = default;
    Place(std::string name, kit::Point latlon) : name(std::move(name)), latlon(latlon) {}
    static std::shared_ptr<Place> initWithName(const std::string& name, kit::Point latlon) {
        return std::make_shared<Place>(name, latlon);
    }

    std::string archiveClassName() const override { return kArchiveClassName; }
    std::vector<kit::ArchiveProperty> archiveProperties() override;
    // Lets archives that hold places be read; safe to call more than once.
    static void registerArchiveClass();

    std::string name;
    // x longitude, y latitude, degrees.
    kit::Point latlon;
};
