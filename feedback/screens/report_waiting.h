// The waiting view of the report screens: over a dimmed screen, with a cancel cross that tells
// the screen to cancel its request.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/waiting/loading_animation_view.h"

namespace ReportWaiting {

// The given text, or the waiting view's own ("isLoading").
void show(std::weak_ptr<LoadingAnimationViewDelegate> screen, const std::optional<std::string>& text = std::nullopt);
void hide();
// The language text of the key in an alert with one "ok" button, shown and registered.
void showFailure(bool gotResult);

}  // namespace ReportWaiting
