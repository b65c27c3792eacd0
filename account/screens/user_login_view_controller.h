// The login screen, which calls its delegate back after a login.
#pragma once

#include <functional>
#include <memory>

#include "ui/base/base_view_controller.h"

class UserLoginViewController : public BaseViewController {
public:
    using Action = std::function<void()>;
    // Any of them may be empty; the actions run only while the delegate lives.
    UserLoginViewController(std::weak_ptr<void> delegate, Action nickViewAction,
                            Action loginViewAction)
        : delegate(std::move(delegate)),
          nickViewAction(std::move(nickViewAction)),
          loginViewAction(std::move(loginViewAction)) {}
    std::string className() const override { return "UserLoginViewController"; }

    // Return to the caller after a login.
    void setShouldPopup(bool popup) { shouldPopup = popup; }

    std::weak_ptr<void> delegate;
    Action nickViewAction, loginViewAction;
    bool shouldPopup = false;
};
