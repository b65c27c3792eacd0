// The login screen on the way to a partner's purchase page.
#pragma once

#include <memory>

#include "context/context.h"
#include "context/context_callbacks.h"
#include "kit/ui/base/view_controller.h"

// Made for the owner, popping up: a nickname set there goes on to the owner's nickViewAction(),
// a login to its loginViewAction(true) (the login screen passes an empty text: the page comes in
// animated). Null without an owner or a registered login screen.
template <class Owner>
std::shared_ptr<kit::ViewController> makePurchaseLoginScreen(const std::shared_ptr<Owner>& owner) {
    const auto& make = Context::current().callbacks().makeLoginScreen;
    if (!make || !owner) return nullptr;
    std::weak_ptr<Owner> weak = owner;
    return make(
        weak,
        [weak] {
            if (auto self = weak.lock()) self->nickViewAction();
        },
        [weak] {
            if (auto self = weak.lock()) self->loginViewAction(true);
        },
        true);
}
