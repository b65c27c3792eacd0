// What the shared components read from the global context, with plain defaults when it is
// missing (tests of a single component, early start-up).
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"

class SkinConfigManage;

namespace kit {
class Image;
class View;
}  // namespace kit

namespace UiContext {

float screenWidth();
float screenHeight();
float iosVersion();
bool isIpad();
// The skin image of a key; null without a skin or for an unknown key.
std::shared_ptr<kit::Image> skinImage(const std::string& key);
// The language text of a key; empty when the table lacks it.
std::string languageText(const std::string& key);
// Appends a user-action code to the action log.
void addRecord(const std::string& code);

// Where full-screen overlays go: the main stack's view from system version 7 on, the key
// window before (and whenever the main stack is missing). Null without either.
std::shared_ptr<kit::View> fullScreenHost();
// Lists the view among the context's full-screen views (once) and adds it to the host.
void attachFullScreenView(const std::shared_ptr<kit::View>& view);
// Takes the view out of the list (dropping entries whose view is gone) and off its superview.
void detachFullScreenView(kit::View& view);

// The skin itself (its colours); null without a context.
SkinConfigManage* skin();
// The tablet variant of a skin image: the key with "Ipad" appended on a tablet.
std::shared_ptr<kit::Image> imageWithDevInfo(const std::string& key);

}  // namespace UiContext
