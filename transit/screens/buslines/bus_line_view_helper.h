// The views of a bus line that several transit screens share.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/base/view.h"

class BusLine;

class BusLineViewHelper {
public:
    // A white block: the line's name in bold, and under it the description, shown only when the
    // line knows its total length. A null line gives an empty block.
    static std::shared_ptr<kit::View> getbusLineDescriptionWithBusline(const BusLine* busLine, float width,
                                                                       float height, const std::string& description);
};
