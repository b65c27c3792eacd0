// The application's navigation controller: the main stack under the window's root.
#pragma once

#include "kit/ui/navigation_controller.h"

class CustomNavigationController : public kit::NavigationController {
public:
    explicit CustomNavigationController(std::shared_ptr<kit::ViewController> root = nullptr)
        : kit::NavigationController(std::move(root)) {}
    std::string className() const override { return "CustomNavigationController"; }
};
