// A full-screen half-transparent black mask with an inline waiting indicator in it.
#pragma once

#include <memory>
#include <string>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view.h"

class LoadingAnimationView;

class LoadMaskView : public kit::View {
public:
    // How long a failure notice stays before the mask goes.
    static constexpr double kFailPromptSeconds = 1.0;

    LoadMaskView();
    std::string className() const override { return "LoadMaskView"; }

    void show();
    void hide();
    // The indicator turns into the failure notice; the mask hides itself a second later.
    void showFailPrompt(const std::string& text);

    const std::shared_ptr<LoadingAnimationView>& loadAnimationView() const { return loadAnimationView_; }
    bool isShowing() const { return superview() != nullptr; }

private:
    std::shared_ptr<LoadingAnimationView> loadAnimationView_;
    kit::DelayedCall pendingHide_;
};
