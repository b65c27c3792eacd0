// The common part of alerts and action sheets: a titled panel of buttons over a dimmed window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"

namespace kit {

class ButtonPanel : public View {
public:
    std::string title() const { return titleLabel_->text; }
    void setTitle(const std::string& t);
    std::string message() const { return messageLabel_->text; }
    void setMessage(const std::string& m);

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int indexOfButtonTitle(const std::string& title) const;  // -1 when none
    Button* buttonAtIndex(int index) const;
    int cancelButtonIndex = -1;

    bool isVisible() const { return visible_; }
    Label* titleLabel() const { return titleLabel_.get(); }
    Label* messageLabel() const { return messageLabel_.get(); }
    // The dimmed layer that holds the panel while it shows in a window (takes every touch
    // around it); the window owns it, so a panel never keeps itself alive through it.
    View* backdrop() const { return backdrop_.lock().get(); }

    // A person tapped the button: the delegate hears of the tap, then the panel is dismissed.
    void tapButton(int index);
    // Dismissal by code (or after a tap): no tap is reported, only will/did dismiss.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // Escape is the cancel button; without one the panel waits for a choice.
    bool dismissByEscape() override;

protected:
    explicit ButtonPanel(const Rect& frame);
    // Shows the panel in the window (the key window when null); false when already visible.
    bool present(View* host);
    virtual void layoutPanel(Size hostSize) = 0;
    virtual void reportTap(int index) = 0;
    virtual void reportWillDismiss(int index) = 0;
    virtual void reportDidDismiss(int index) = 0;
    virtual void registerShown(bool shown) = 0;

    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;

private:
    std::weak_ptr<View> backdrop_;
    bool visible_ = false;
};

}  // namespace kit
