/*
 * Lists the archived properties of a recent route and decides when two recent routes count as the
 * same, comparing start with start and end with end.
 */
#include "transit/records/history_line_object.h"

#include <cmath>

#include "context/auxiliary_func_alerts.h"

std::vector<kit::ArchiveProperty> HistoryLineObject::archiveProperties() {
    return {kit::archived("startName", startName),       kit::archived("startLocation", startLocation),
            kit::archived("endName", endName),           kit::archived("endLocation", endLocation),
            kit::archived("startAddress", startAddress), kit::archived("endAddress", endAddress)};
}

namespace {

bool sameSide(const std::optional<std::string>& nameA, const std::optional<kit::Point>& locationA,
              const std::optional<std::string>& nameB, const std::optional<kit::Point>& locationB,
              const std::string& myPosition) {
    // Names must match exactly; two absent names count as equal.
    if (nameA != nameB) return false;
    if (nameA && *nameA == myPosition) return true;
    // A missing location counts as (0, 0).
    kit::Point a = locationA.value_or(kit::Point{0, 0}), b = locationB.value_or(kit::Point{0, 0});
    // Example: longitudes 116.4000 and 116.4002 differ by 0.0002 and match, while values 0.0004
    // apart do not.
    return std::fabs(a.x - b.x) < HistoryLineObject::kSamePlaceDegrees &&
           std::fabs(a.y - b.y) < HistoryLineObject::kSamePlaceDegrees;
}

}  // namespace

bool HistoryLineObject::isEqual(const kit::Archivable& other) const {
    auto* o = dynamic_cast<const HistoryLineObject*>(&other);
    if (!o) return false;
    // The text is fetched on each call, so it follows the current language.
    std::string myPosition = AuxiliaryFunc::languageText("myPosition");
    return sameSide(startName, startLocation, o->startName, o->startLocation, myPosition) &&
           sameSide(endName, endLocation, o->endName, o->endLocation, myPosition);
}
