// A centred alert: title, message, buttons (cancel first at index 0, others from 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/controls/button_panel.h"

namespace kit {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // Only a person's tap reports a button; a dismissal by code does not.
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) {}
    // May change the alert's frame (single-line layouts).
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void alertViewWillDismiss(AlertView&, int) {}
    virtual void alertViewDidDismiss(AlertView&, int) {}
};

class AlertView : public ButtonPanel {
public:
    static constexpr float kWidth = 270;

    AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> delegate = {},
              const std::string* cancelButtonTitle = nullptr, const std::vector<std::string>& otherButtonTitles = {});
    static std::shared_ptr<AlertView> create(const std::string& title, const std::string& message,
                                             std::weak_ptr<AlertViewDelegate> delegate = {},
                                             const std::string* cancelButtonTitle = nullptr,
                                             const std::vector<std::string>& otherButtonTitles = {}) {
        return std::make_shared<AlertView>(title, message, std::move(delegate), cancelButtonTitle, otherButtonTitles);
    }
    std::string className() const override { return "AlertView"; }
    std::string describe() const override;

    std::weak_ptr<AlertViewDelegate> delegate;
    int firstOtherButtonIndex() const { return otherStart_ < numberOfButtons() ? otherStart_ : -1; }

    // Shows it over the key window; the application keeps it until it is dismissed.
    void show();

protected:
    void layoutPanel(Size hostSize) override;
    void reportTap(int index) override;
    void reportWillDismiss(int index) override;
    void reportDidDismiss(int index) override;
    void registerShown(bool shown) override;

private:
    int otherStart_ = 0;
};

}  // namespace kit
