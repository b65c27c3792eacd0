// The application's navigation controller: the main stack under the window's root, with the
// skin's bar and the context's transition flag.
#pragma once

#include "kit/ui/containers/navigation_controller.h"

class CustomNavigationController : public kit::NavigationController,
                                   public kit::NavigationControllerDelegate {
public:
    explicit CustomNavigationController(std::shared_ptr<kit::ViewController> root = nullptr)
        : kit::NavigationController(std::move(root)) {}
    std::string className() const override { return "CustomNavigationController"; }

    void viewDidLoad() override;
    // From system version 7 on the context knows while a push or pop runs.
    void willShowViewController(kit::ViewController&, bool animated) override;
    void didShowViewController(kit::ViewController&, bool animated) override;
};
