// A compound button: a full-size background button with an optional image, title and subtitle,
// laid out in one of three arrangements inside content insets.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

class LabelImgView;

class LabelImgViewDelegate {
public:
    virtual ~LabelImgViewDelegate() = default;
    virtual void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) = 0;
};

class LabelImgView : public kit::View {
public:
    enum ViewMode { kTextLeftImageRight = 0, kCentredGroup = 1, kImageLeftTextRight = 2 };
    static constexpr float kLabelHeight = 18;
    static constexpr float kTitleFontSize = 15;
    static constexpr float kSubTitleFontSize = 13;

    // Two-phase creation, so that the background button reaches a subclass's bgButtonClicked.
    template <typename T = LabelImgView>
    static std::shared_ptr<T> create(const kit::Rect& frame, std::weak_ptr<LabelImgViewDelegate> delegate,
                                     const std::string& text, const std::string& subText,
                                     std::shared_ptr<kit::Image> image, int viewMode, bool useCustomButton,
                                     float labelImgGap) {
        auto view = std::make_shared<T>(frame);
        view->initWith(std::move(delegate), text, subText, std::move(image), viewMode, useCustomButton, labelImgGap);
        return view;
    }
    explicit LabelImgView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "LabelImgView"; }

    // A badge in the top right corner.
    void addViewToTitleLabelRightTop(const std::shared_ptr<kit::View>& view);
    // Right after the title text, the title narrowed when the two do not fit.
    void addViewToTitleLabelBehind(const std::shared_ptr<kit::View>& view);
    // At the right, vertically centred; both labels narrowed to leave it room.
    void addVIewToBehindCenter(const std::shared_ptr<kit::View>& view);

    void setBgButtonImageName(const std::string& normal, const std::string& pressed);
    // Content of a part made at creation; nothing for a part that was not made. No new layout.
    void setTiTleText(const std::string& text);
    void setSubTiTleText(const std::string& text);
    void setContentImage(std::shared_ptr<kit::Image> image);
    void resetFrameForSubView();
    void setContentEdgeInset(kit::EdgeInsets insets);
    kit::EdgeInsets contentEdgeInset() const { return contentEdgeInset_; }

    // Shrinks the font a point at a time until the text fits the label's width (1 pt at least).
    static void adjustLabelFont(kit::Label& label, float originFontSize, bool bold);
    void adjustTitleFontToShowWholeText();
    void adjustSubTitleFontToShowWholeText();
    void setTitleLabelTextColor(const kit::Color& color);
    void setSubTitleLabelTextColor(const kit::Color& color);
    void setButtonEnabled(bool enabled);
    // Tells the delegate; subclasses add their own behaviour.
    virtual void bgButtonClicked(kit::Button& button);

    kit::Button* bgButton() const { return bgButton_.get(); }
    kit::Label* titleLabel() const { return titleLabel_.get(); }
    kit::Label* subTitleLabel() const { return subTitleLabel_.get(); }
    kit::ImageView* contentImageView() const { return contentImageView_.get(); }
    int viewMode() const { return viewMode_; }

protected:
    void initWith(std::weak_ptr<LabelImgViewDelegate> delegate, const std::string& text, const std::string& subText,
                  std::shared_ptr<kit::Image> image, int viewMode, bool useCustomButton, float labelImgGap);

private:
    std::shared_ptr<kit::Button> bgButton_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::ImageView> contentImageView_;
    std::shared_ptr<kit::Label> subTitleLabel_;
    int viewMode_ = 0;
    float labelImgGap_ = 0;
    std::weak_ptr<LabelImgViewDelegate> delegate_;
    kit::EdgeInsets contentEdgeInset_;
};
