// A sheet of choices from the bottom of the window: destructive first, others, cancel last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/controls/button_panel.h"

namespace kit {

class ActionSheet;

// Every hook has an empty default, so a delegate overrides only the calls it needs.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    // The int is the index of the tapped button, in the order the buttons were added.
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void didPresentActionSheet(ActionSheet&) {}
    virtual void actionSheetWillDismiss(ActionSheet&, int) {}
    virtual void actionSheetDidDismiss(ActionSheet&, int) {}
};

class ActionSheet : public ButtonPanel {
public:
    ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                const std::string* cancelButtonTitle, const std::string* destructiveButtonTitle,
                const std::vector<std::string>& otherButtonTitles);
    // Use this rather than a plain construction: registerShown calls shared_from_this, which needs
    // shared ownership.
    static std::shared_ptr<ActionSheet> create(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                                               const std::string* cancelButtonTitle,
                                               const std::string* destructiveButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles) {
        return std::make_shared<ActionSheet>(title, std::move(delegate), cancelButtonTitle, destructiveButtonTitle,
                                             otherButtonTitles);
    }
    std::string className() const override { return "ActionSheet"; }
    std::string describe() const override;

    // Weak, so the sheet does not keep its delegate alive; each callback is skipped once the
    // delegate is gone.
    std::weak_ptr<ActionSheetDelegate> delegate;
    // Stays -1 when no destructive title is given; otherwise it holds the index returned when that
    // button was added.
    int destructiveButtonIndex = -1;

    // Shown at the bottom of the view's window (the key window without one).
    void showInView(View* view);

protected:
    // Lays out the title and buttons and sets the sheet's own frame at the bottom of a host of
    // this size.
    void layoutPanel(Size hostSize) override;
    void reportTap(int index) override;
    void reportWillDismiss(int index) override;
    void reportDidDismiss(int index) override;
    void registerShown(bool shown) override;
};

}  // namespace kit
