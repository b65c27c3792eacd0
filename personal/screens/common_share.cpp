#include "personal/screens/common_share.h"

#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "search/records/poi.h"

namespace {
std::string text(const char* key) {
    Context& c = Context::current();
    return c.languageConfig() ? c.languageConfig()->getConfigStringValueFromKey(key).value_or(key) : key;
}
}  // namespace

void CommonShare::showShareSheet() {
    const std::string cancel = text("cancel");
    std::vector<std::string> titles;
    if (!hideMessageShare_) titles.push_back(text("sendMessage"));
    titles.push_back(text("sendWXSceneSession"));
    titles.push_back(text("sendWXSceneTimeline"));
    sheet_ = kit::ActionSheet::create("", weak_from_this(), &cancel, nullptr, titles);
    Context& c = Context::current();
    // On a tablet over the main stack's view, elsewhere over the key window.
    auto nav = c.isIpad() ? AuxiliaryFunc::mainNavigationController() : nullptr;
    if (nav && nav->view())
        sheet_->showInView(nav->view().get());
    else if (auto window = kit::Application::shared().keyWindow())
        sheet_->showInView(window.get());
    if (auto* sheets = c.actionSheets()) sheets->push_back(sheet_);
}

void CommonShare::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    if (auto* sheets = Context::current().actionSheets())
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& v) {
            auto view = v.lock();
            return !view || view.get() == &sheet;
        });
    auto delegate = delegate_.lock();
    if (!delegate || index == sheet.cancelButtonIndex) return;
    // No destructive button: the other buttons come first, in the order given.
    int first = 0;
    if (!hideMessageShare_) {
        if (index == first) {
            delegate->sendMessage();
            return;
        }
        ++first;
    }
    if (index == first) delegate->sendAppContent(0);
    if (index == first + 1) delegate->sendAppContent(1);
}

void WeiXinShare::sendImage(const std::shared_ptr<kit::Image>& image, int scene) {
    const auto& send = Context::current().callbacks().sendWeChatImage;
    if (image && send) send(image->pngData(), scene);
}

void CommonShare::hideShareSheet() {
    if (!sheet_ || !sheet_->superview()) return;
    sheet_->dismissWithClickedButtonIndex(sheet_->cancelButtonIndex, false);
    if (auto* sheets = Context::current().actionSheets())
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& v) {
            auto view = v.lock();
            return !view || view == sheet_;
        });
}

void WeiXinShare::sendPoi(const std::shared_ptr<Poi>& poi, int scene) {
    if (!poi) return;
    if (const auto& send = Context::current().callbacks().sendWeChatPlace)
        send(poi->name, poi->address.value_or(""), "", scene);
}

void WeiXinShare::respPoi(const std::shared_ptr<Poi>& poi) {
    if (!poi) return;
    if (const auto& respond = Context::current().callbacks().respondWeChatPlace)
        respond(poi->name, poi->address.value_or(""), "");
}
