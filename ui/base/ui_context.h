// What the shared screen pieces read from the application context, with sound answers when
// there is no context (tools and tests that build a view alone), and where full-screen
// overlays go.
#pragma once

#include <memory>
#include <string>

class SkinConfigManage;

namespace kit {
class Image;
class View;
}  // namespace kit

namespace UiContext {

// The language text of the key; empty when the table lacks it.
std::string text(const std::string& key);
SkinConfigManage* skin();
// The skin image of the key; null when missing.
std::shared_ptr<kit::Image> image(const std::string& key);
// The tablet variant: the key with "Ipad" appended on a tablet.
std::shared_ptr<kit::Image> imageWithDevInfo(const std::string& key);
// 7 without a context.
float iosVersion();
bool isIpad();
float screenWidth();
float screenHeight();

// Appends a user-action code to the action log.
void addRecord(const std::string& code);

// Where full-screen overlays go: the main stack's view from system version 7 on, the key
// window before (and whenever the main stack is missing). Null without either.
std::shared_ptr<kit::View> fullScreenHost();
// Lists the view among the context's full-screen views (once) and adds it to the host.
void attachFullScreenView(const std::shared_ptr<kit::View>& view);
// Takes the view out of the list (dropping entries whose view is gone) and off its superview.
void detachFullScreenView(kit::View& view);

}  // namespace UiContext
