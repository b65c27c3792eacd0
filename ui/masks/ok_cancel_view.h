// The header bar of choice panels: a centred title, a cancel button at the left and/or an OK
// button at the right, over a thin line.
#pragma once

#include <memory>

#include "kit/ui/controls/button.h"
#include "kit/ui/base/view.h"

class OkCancelViewDelegate {
public:
    virtual ~OkCancelViewDelegate() = default;
    virtual void OkCancelViewCancelButtonClicked(kit::Button&) {}
    virtual void okCancelViewOkButtonClicked(kit::Button&) {}
};

class OkCancelView : public kit::View {
public:
    enum Type { kCancelAndOk = 0, kCancelOnly = 1, kOkOnly = 2 };
    static constexpr float kButtonMargin = 8;

    // Any other type shows no button.
    OkCancelView(const kit::Rect& frame, std::weak_ptr<OkCancelViewDelegate> delegate,
                 std::shared_ptr<kit::View> titleView, int type);
    std::string className() const override { return "OkCancelView"; }

    // The title view sized to its content, 3 points wider, centred in the bar.
    void sizeTitleViewToFit();
    void addCancelButton();
    void addOkButton();

    std::shared_ptr<kit::View> titleView;
    kit::Button* cancelButton() const { return cancelButton_.get(); }
    kit::Button* okButton() const { return okButton_.get(); }

private:
    std::shared_ptr<kit::Button> makeButton(const std::string& imageName, bool cancel);

    std::weak_ptr<OkCancelViewDelegate> delegate_;
    std::shared_ptr<kit::Button> cancelButton_, okButton_;
};
