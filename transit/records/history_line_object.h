// One recent route: the start and end as they stood when the route was searched.
#pragma once

#include <optional>
#include <string>

#include "context/coder_base_class.h"

class HistoryLineObject : public CoderBaseClass {
public:
    static constexpr const char* kArchiveClassName = "HistoryLineObject";
    // Two locations closer than this on both axes are one place.
    static constexpr float kSamePlaceDegrees = 0.0003f;

    std::string archiveClassName() const override { return kArchiveClassName; }
    // In declaration order: startName, startLocation, endName, endLocation, startAddress, endAddress.
    std::vector<kit::ArchiveProperty> archiveProperties() override;
    // Equal names on both sides, and on each side either the "myPosition" text (whose stored
    // location means nothing) or locations closer than kSamePlaceDegrees on both axes.
    // Addresses are not compared.
    bool isEqual(const kit::Archivable& other) const override;

    std::optional<std::string> startName;
    std::optional<kit::Point> startLocation;
    std::optional<std::string> endName;
    std::optional<kit::Point> endLocation;
    std::optional<std::string> startAddress;
    std::optional<std::string> endAddress;
};
