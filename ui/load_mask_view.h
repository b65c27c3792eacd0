// The full-screen mask that takes every touch while something loads.
#pragma once

#include <memory>

namespace kit {
class View;
}

class LoadMaskView {
public:
    void showMask();
    void hideMask();
    bool isShowing() const { return view_ != nullptr; }

private:
    std::shared_ptr<kit::View> view_;
};
