// The animated waiting indicator: three frames above a text, inline or over a dimmed screen
// (with or without a cancel cross); it can turn into a failure notice in place.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class View;
}  // namespace kit

class LoadingAnimationViewDelegate {
public:
    virtual ~LoadingAnimationViewDelegate() = default;
    // The cross was tapped: cancel the request the indicator waits for.
    virtual void modalBlackBackGroundViewClosed() = 0;
    // False makes the cross hide the indicator without recording or sending anything.
    virtual bool respondsToModalBlackBackGroundViewClosed() const { return true; }
};

class LoadingAnimationView : public std::enable_shared_from_this<LoadingAnimationView> {
public:
    // 0 inline (the caller adds aiv to its view), 1 over a dimmed screen, 2 the same with a
    // cancel cross.
    enum Type { Plain = 0, Modal = 1, ModalWithCancel = 2 };
    static constexpr double kAnimationSeconds = 1.2;

    LoadingAnimationView();
    ~LoadingAnimationView();

    void showLoadingView();
    void showLoadingViewWithText(const std::string& text);
    void showLoadingViewWithFrameOriginY(float y);
    void showLoadingViewWithFrameOriginY(float y, const std::string& text);
    void showLoadingViewWithTextColor(kit::Color textColor);
    void showLoadingViewWithFrameOriginY(float y, const std::string& text, kit::Color textColor);
    void showModalBlackBgLoadingView();
    void showModalBlackBgLoadingViewWithText(const std::string& text);
    void showModalBlackBgWithCancelBtnLoadingView();
    void showModalBlackBgWithCancelBtnLoadingViewWithText(const std::string& text);
    // The core every show ends in. A negative y stops after the dimming and panel image.
    void showLoadingViewWithFrameOriginY(float y, const std::string& text, kit::Color textColor,
                                         int type);

    void hideLoadingView();
    // The failure picture and text in place of the animation; the dimming stays until hide.
    void showFailPrompt(const std::string& text);
    void crossBtnClicked();

    void setViewsRectByType(int type);
    void alignCommonLoadingViewHCenter();
    std::shared_ptr<kit::Image> getImageOfNumDot(int n) const;
    static std::shared_ptr<kit::Image> backgroundGradientImageWithSize(kit::Size size);

    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<kit::View>& aiv() const { return aiv_; }
    const std::shared_ptr<kit::ImageView>& dimView() const { return dimView_; }
    std::weak_ptr<LoadingAnimationViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<LoadingAnimationViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    int type() const { return type_; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<kit::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<kit::Label>& animateLoadingLabel() const { return animateLoadingLabel_; }
    // Null until a show with the cross.
    const std::shared_ptr<kit::Button>& crossBtn() const { return crossBtn_; }
    const std::shared_ptr<kit::ImageView>& verticalLine() const { return verticalLine_; }

private:
    void layOutLabel(float x);

    std::shared_ptr<kit::View> aiv_;
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::ImageView> bgImageView_;
    std::shared_ptr<kit::Label> animateLoadingLabel_;
    std::shared_ptr<kit::Button> crossBtn_;
    std::shared_ptr<kit::ImageView> verticalLine_;
    std::shared_ptr<kit::ImageView> dimView_;
    int type_ = Plain;
    bool isLoading_ = false;
    std::weak_ptr<LoadingAnimationViewDelegate> delegate_;
};
