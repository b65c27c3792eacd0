// The older loading indicator: a spinner with a text that screens add at a given height.
#pragma once

#include <memory>
#include <string>

namespace kit {
class View;
}

class LoadingView {
public:
    // Makes the indicator view with the text in the skin's loading-text colour and starts it.
    void showLoadingViewWithFrameOriginY(float y, const std::string& text);
    // Stops the indicator, removes its view and clears the loading flag.
    void hideLoadingView();

    // The view a screen adds to show the indicator; null while hidden.
    const std::shared_ptr<kit::View>& aiv() const { return aiv_; }
    bool isLoading() const { return loading_; }

private:
    std::shared_ptr<kit::View> aiv_;
    bool loading_ = false;
};
