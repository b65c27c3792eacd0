// The older inline waiting indicator: a spinner beside a text, optionally on a black panel.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"

namespace kit {
class ActivityIndicator;
class ImageView;
class Label;
class View;
}  // namespace kit

class LoadingView {
public:
    LoadingView();

    // The caller adds aiv to its view for every show but the black-panel one.
    void showLoadingView();
    void showLoadingViewWithText(const std::string& text);
    void showLoadingViewWithFrameOriginY(float y);
    void showLoadingViewWithFrameOriginY(float y, const std::string& text);
    void showLoadingViewWithFrameOriginY(float y, const std::string& text, kit::Color textColor);
    void showBlackBgLoadingViewWithFrameOriginY(float y, const std::string& text,
                                                const std::shared_ptr<kit::View>& toView);
    void alignLoadingViewHCenter();
    void hideLoadingView();

    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<kit::View>& aiv() const { return aiv_; }
    kit::Rect frame() const;
    const std::shared_ptr<kit::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<kit::ActivityIndicator>& activityIndicatorView() const {
        return activityIndicatorView_;
    }
    const std::shared_ptr<kit::Label>& loadLabel() const { return loadLabel_; }

private:
    std::shared_ptr<kit::View> aiv_;
    std::shared_ptr<kit::ImageView> bgImageView_;
    std::shared_ptr<kit::ActivityIndicator> activityIndicatorView_;
    std::shared_ptr<kit::Label> loadLabel_;
    bool isLoading_ = false;
};
