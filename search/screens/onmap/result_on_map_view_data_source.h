// What the results view asks of a result list, per result index: where it lies, its pin
// picture and the kind of tip. One subclass per kind of result.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_engine.h"

namespace kit {
class Image;
}

class ResultOnMapViewDataSource {
public:
    ResultOnMapViewDataSource(int baseIndex, bool isList, int firstIndexInArray)
        : baseIndex(baseIndex), firstIndexInArray(firstIndexInArray), isList(isList) {}
    virtual ~ResultOnMapViewDataSource() = default;

    virtual int resultCount() const { return 0; }
    virtual MapPoint location(int) const { return {}; }
    virtual std::optional<std::string> overlayImageName(int, int) const { return std::nullopt; }
    virtual bool showIndexLabel(int) { return false; }
    virtual int mapTipType() const { return 0; }
    // Asks showIndexLabel first (a hook with a side effect), then the named skin picture.
    std::shared_ptr<kit::Image> overlayImage(int index, int currentIndex);

    int baseIndex;
    int firstIndexInArray;
    bool isList;
};
