/*
 * Reads the UiContext values from the shared KovraMapInit context, checking the context (and the
 * language table or skin it needs) first and otherwise returning a fixed fallback.
 */
#include "ui/ui_context.h"

#include "app/config_manage.h"
#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"

namespace UiContext {

std::string text(const std::string& key) {
    KovraMapInit* context = KovraMapInit::shared();
    // A missing table and a missing key both give an empty string.
    if (!context || !context->languageConfig()) return {};
    return context->languageConfig()->getConfigStringValueFromKey(key).value_or("");
}

SkinConfigManage* skin() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->skin().get() : nullptr;
}

// Both image lookups give null without a context or skin.
std::shared_ptr<kit::Image> image(const std::string& key) {
    SkinConfigManage* s = skin();
    return s ? s->getImage(key) : nullptr;
}

std::shared_ptr<kit::Image> imageWithDevInfo(const std::string& key) {
    SkinConfigManage* s = skin();
    return s ? s->getImageWithDevInfo(key) : nullptr;
}

float iosVersion() {
    KovraMapInit* context = KovraMapInit::shared();
    // Fallbacks without a context are version 7, a 320 by 480 screen and not a tablet.
    return context ? context->iosVersion() : 7;
}

bool isIpad() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->isIpad();
}

float screenWidth() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->screenWidth() : 320;
}

float screenHeight() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->screenHeight() : 480;
}

}  // namespace UiContext
