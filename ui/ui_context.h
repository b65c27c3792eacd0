// What the shared screen pieces read from the application context, with sound answers when
// there is no context (tools and tests that build a view alone).
#pragma once

#include <memory>
#include <string>

class SkinConfigManage;

namespace kit {
class Image;
}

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

}  // namespace UiContext
