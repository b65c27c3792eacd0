// A one-time guidance overlay: shown while its settings key holds "YES"; the first tap stores
// "NO", fades it out and tells the screen.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class Image;
class ImageView;
}  // namespace kit

class PromptView;

class PromptViewDelegate {
public:
    virtual ~PromptViewDelegate() = default;
    virtual void handlePromptViewEvent(PromptView& promptView) = 0;
};

class PromptView : public kit::View {
public:
    static constexpr double kFadeSeconds = 0.5;

    // With the half-transparent black background, or clear without.
    static std::shared_ptr<PromptView> initWithKey(const std::string& key, bool needBackgroundColor = true);
    PromptView(const std::string& key, bool needBackgroundColor);
    std::string className() const override { return "PromptView"; }

    void show();
    // Images lie above the full-size button and let touches through to it.
    std::shared_ptr<kit::ImageView> addImageWithName(const std::string& name, kit::Point origin);
    std::shared_ptr<kit::ImageView> addImageWithImage(const std::shared_ptr<kit::Image>& image, kit::Point origin);
    std::shared_ptr<kit::ImageView> addFullScreenImageWithImage(const std::shared_ptr<kit::Image>& image,
                                                                kit::Point origin);
    // The tap: "NO" is written at once, then the overlay fades out and the delegate is told.
    void removeFindView();

    const std::string& key() const { return key_; }
    void setDelegate(std::weak_ptr<PromptViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::Button>& button() const { return button_; }

private:
    std::string key_;
    std::shared_ptr<kit::Button> button_;
    std::weak_ptr<PromptViewDelegate> delegate_;
};
