// The shared modal waiting indicator, shown over the window while a request runs.
#pragma once

#include <memory>
#include <string>

namespace kit {
class View;
}

class LoadingAnimationView {
public:
    // Covers the key window with the indicator.
    void showLoadingView();
    void hideLoadingView();
    bool isShowing() const { return view_ != nullptr; }

private:
    std::shared_ptr<kit::View> view_;
};
