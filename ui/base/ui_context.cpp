#include "ui/base/ui_context.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/context.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"

namespace UiContext {

std::string text(const std::string& key) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->languageConfig()) return {};
    return context->languageConfig()->getConfigStringValueFromKey(key).value_or("");
}

SkinConfigManage* skin() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->skin().get() : nullptr;
}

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

void addRecord(const std::string& code) { Context::current().addRecord(code); }

std::shared_ptr<kit::View> fullScreenHost() {
    if (iosVersion() >= 7) {
        if (auto stack = AuxiliaryFunc::mainNavigationController()) return stack->view();
    }
    return kit::Application::shared().keyWindow();
}

void attachFullScreenView(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    if (KovraMapInit* context = KovraMapInit::shared()) {
        auto& list = context->fullScreenViewArray();
        bool listed = std::any_of(list.begin(), list.end(),
                                  [&](const std::weak_ptr<kit::View>& w) { return w.lock() == view; });
        if (!listed) list.push_back(view);
    }
    if (auto host = fullScreenHost()) host->addSubview(view);
}

void detachFullScreenView(kit::View& view) {
    if (KovraMapInit* context = KovraMapInit::shared()) {
        auto& list = context->fullScreenViewArray();
        std::erase_if(list, [&](const std::weak_ptr<kit::View>& w) {
            auto shown = w.lock();
            return !shown || shown.get() == &view;
        });
    }
    view.removeFromSuperview();
}

}  // namespace UiContext
