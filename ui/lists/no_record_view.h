// The empty-state view of lists: a centred skin image with a centred text under it.
#pragma once

#include <string>

#include "kit/ui/base/view.h"

class NoRecordView : public kit::View {
public:
    NoRecordView(const kit::Rect& frame, float yOff, const std::string& imageName, const std::string& labelText);
    std::string className() const override { return "NoRecordView"; }
};
