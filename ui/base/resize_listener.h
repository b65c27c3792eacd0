// How a view that changes its own height tells the view around it, which moves what lies below.
#pragma once

#include "kit/base/geometry.h"

namespace kit {
class View;
}  // namespace kit

class ResizeListener {
public:
    virtual ~ResizeListener() = default;
    virtual void resized(kit::View& sender) { (void)sender; }
    // With the sender's frame before the change; a listener that needs no old frame gets resized.
    virtual void resized(kit::View& sender, const kit::Rect& oldFrame) {
        (void)oldFrame;
        resized(sender);
    }
    // Whether the two-argument form is the listener's own.
    virtual bool wantsOldFrame() const { return false; }
};
