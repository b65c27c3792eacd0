// The tap command of a pin: an action sent to a target with one parameter.
#pragma once

#include <functional>
#include <memory>

#include "engine/map_engine.h"
#include "kit/base/value.h"

class TargetActionCommand : public Command {
public:
    using Action = std::function<void(const kit::Value& param)>;
    // The target is not kept alive; once it is gone, or without an action, execute does nothing.
    template <class T>
    static std::shared_ptr<TargetActionCommand> initWithTarget(
        const std::shared_ptr<T>& target, std::function<void(T&, const kit::Value&)> action,
        kit::Value param) {
        std::weak_ptr<T> weak = target;
        Action bound;
        if (action)
            bound = [weak, action](const kit::Value& p) {
                if (auto t = weak.lock()) action(*t, p);
            };
        return std::make_shared<TargetActionCommand>(std::move(bound), std::move(param));
    }
    TargetActionCommand(Action action, kit::Value param)
        : action_(std::move(action)), param_(std::move(param)) {}

    void execute() override {
        if (action_) action_(param_);
    }
    const kit::Value& param() const { return param_; }

private:
    Action action_;
    kit::Value param_;
};
