// The tool-suite panel's modal frame: a clear full-screen layer holding the panel that opens
// under the tool-suite button; a tap outside the panel closes it. (Stands in for the shared
// modal mask until it is on hand.)
#pragma once

#include <memory>

#include "kit/ui/view.h"

class ToolSuitPanel : public kit::View {
public:
    explicit ToolSuitPanel(std::shared_ptr<kit::View> contentView);
    std::string className() const override { return "ToolSuitPanel"; }

    // Over the root screen stack's view when there is one, else over the given host.
    void show(kit::View* fallbackHost);
    void hide();
    bool isShowing() const { return superview() != nullptr; }
    const std::shared_ptr<kit::View>& contentView() const { return contentView_; }

    void touchesEnded(const kit::TouchSet& touches) override;

private:
    std::shared_ptr<kit::View> contentView_;
};
