// The modal mask: a full-screen dimming layer with one panel above it, closed by a tap outside
// the panel or by the panel itself.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
}

// Told when the user closed the mask (a tap on the dimmed area, or the content asked).
class MaskViewDelegate {
public:
    virtual ~MaskViewDelegate() = default;
    virtual void maskViewHide() = 0;
};

// A content view asks its mask to close.
class CloseListener {
public:
    virtual ~CloseListener() = default;
    virtual void shouldClose() = 0;
};

// A content view that can close its mask; it is handed the mask when the mask is made and keeps
// it without owning it.
class CloseSender {
public:
    virtual ~CloseSender() = default;
    virtual void setCloseListener(std::weak_ptr<CloseListener> listener) = 0;
};

class MaskView : public kit::View, public CloseListener {
public:
    static constexpr double kAnimationSeconds = 0.2;

    // Show types: 0 fades in, 1 slides up from below the bottom edge, others show at once,
    // bottom-aligned. Hide types: 0 fades out, others remove at once.
    static std::shared_ptr<MaskView> initWithContentView(std::shared_ptr<kit::View> contentView,
                                                         int showAnimationType,
                                                         int hideAnimationType);
    // Made in two steps (constructor, then setUpWithContentView), so that subclasses' overrides
    // are in place before the mask wires itself up; use initWithContentView or a subclass's maker.
    MaskView();
    std::string className() const override { return "MaskView"; }

    // Does nothing while shown. A mask taken off the screen without hide (the context removes
    // every full-screen view at once) shows again.
    void show();
    // Does nothing while hidden; does not tell the delegate.
    void hide();
    // The dimmed area's tap: hide, then the delegate hears of it.
    virtual void hideAndSendMsgToDelegate();
    // A content view asks to close: recorded as "HIB", then as a tap on the dimmed area.
    void shouldClose() override;
    // The mask stays transparent: the colour goes to the dimming layer, whose alpha stays 0.5.
    void setBackgroundColor(kit::Color color) override;
    // Escape closes a shown mask as a tap on the dimmed area does.
    bool dismissByEscape() override;

    bool isShowing() const { return isShowing_; }
    void setDelegate(std::weak_ptr<MaskViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
    const std::shared_ptr<kit::Button>& hideButton() const { return hideButton_; }
    int showContentViewAnimationType() const { return showType_; }
    int hideContentViewAnimationType() const { return hideType_; }

    // The steps the operations above are made of.
    void setContentViewState();
    void addSelfToShow();
    void removeSelfFromSuperview();
    void showContentViewWithAlphaType();
    void showContentViewWithBottomShowType();
    void hideContentViewWithAlphaType();

protected:
    void setUpWithContentView(std::shared_ptr<kit::View> contentView, int showAnimationType,
                              int hideAnimationType);

private:
    int showType_ = 0;
    int hideType_ = 0;
    std::shared_ptr<kit::Button> hideButton_;
    std::shared_ptr<kit::View> contentView_;
    bool isShowing_ = false;
    // Counts shows, so that a fade-out finishing after a newer show leaves the mask up.
    unsigned showCount_ = 0;
    std::weak_ptr<MaskViewDelegate> delegate_;
};
