/*
 * Provides the share menu and the WeChat messages. CommonShare builds one action sheet when first
 * needed, shows it over the tablet's main navigation view or the key window, and keeps it in the
 * context's list of sheets while shown. A tap is turned into the delegate's sendMessage or
 * sendAppContent(0 or 1). WeiXinShare's static functions build WeChat media messages for a place
 * or a picture and check the registered kit before sending. When the kit is missing or too old
 * they show a prompt alert instead, whose second button opens the download page.
 */
#include "personal/screens/common_share.h"

#include <algorithm>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "engine/map_engine.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "personal/screens/system_addresses.h"
#include "search/records/poi.h"

namespace {

// Removes this sheet from the context's list, along with any entries whose views are already gone.
// It does nothing when the context keeps no list.
void unlistSheet(const kit::ActionSheet& sheet) {
    if (auto* sheets = Context::current().actionSheets())
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& v) {
            auto view = v.lock();
            return !view || view.get() == &sheet;
        });
}

// The kit comes from the callback held by the context. An unset callback gives null, and every
// caller checks for that before use.
std::shared_ptr<kit::WeChatKit> weChatKit() {
    const auto& kit = Context::current().callbacks().weChatKit;
    return kit ? kit() : nullptr;
}

// The prompt alert's answers go to the class operation.
struct PromptDelegate : kit::AlertViewDelegate {
    // WeiXinShare's handler is static, so this object carries the alert's answer to it.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override {
        WeiXinShare::alertViewClickedButtonAtIndex(alert, index);
    }
};

// A function-local static, so the one delegate lives until the program ends and outlives every
// prompt that refers to it.
const std::shared_ptr<PromptDelegate>& promptDelegate() {
    static const auto delegate = std::make_shared<PromptDelegate>();
    return delegate;
}

}  // namespace

std::shared_ptr<CommonShare> CommonShare::initWithDelegate(std::weak_ptr<CommonShareDelegate> delegate,
                                                           bool hideMessageShare) {
    // createActionSheet passes weak_from_this, which only works once a shared_ptr owns the object,
    // so the sheet is built after make_shared and not in the constructor.
    auto share = std::make_shared<CommonShare>(std::move(delegate), hideMessageShare);
    share->createActionSheet();
    return share;
}

void CommonShare::createActionSheet() {
    // This guard keeps a single sheet per menu, so showShareSheet can call this on every show.
    if (shareActionSheet_) return;
    Context& c = Context::current();
    const std::string cancel = c.text("cancel");
    std::vector<std::string> titles;
    // The order here fixes the indices read back in actionSheetClickedButtonAtIndex. With SMS
    // shown: 0 SMS, 1 chat, 2 timeline. With SMS hidden: 0 chat, 1 timeline.
    if (!hideMessageShare) titles.push_back(c.text("sendMessage"));
    titles.push_back(c.text("sendWXSceneSession"));
    titles.push_back(c.text("sendWXSceneTimeline"));
    shareActionSheet_ = kit::ActionSheet::create("", weak_from_this(), &cancel, nullptr, titles);
}

void CommonShare::showShareSheet() {
    // Builds the sheet when the object was made with the constructor rather than initWithDelegate.
    createActionSheet();
    Context& c = Context::current();
    // The main navigation controller is used only on a tablet. If it or its view is missing, the
    // key window is used instead, and with no key window the sheet is not shown.
    auto nav = c.isIpad() ? AuxiliaryFunc::mainNavigationController() : nullptr;
    if (nav && nav->view())
        shareActionSheet_->showInView(nav->view().get());
    else if (auto window = kit::Application::shared().keyWindow())
        shareActionSheet_->showInView(window.get());
    // Each weak entry is locked and compared, and the sheet is added only if it is absent, so
    // repeated shows list it once.
    if (auto* sheets = c.actionSheets()) {
        const bool listed = std::any_of(sheets->begin(), sheets->end(),
                                        [&](const std::weak_ptr<kit::View>& v) { return v.lock() == shareActionSheet_; });
        if (!listed) sheets->push_back(shareActionSheet_);
    }
}

void CommonShare::hideShareSheet() {
    // Without a sheet, nothing was ever shown or listed.
    if (!shareActionSheet_) return;
    if (shareActionSheet_->isVisible())
        shareActionSheet_->dismissWithClickedButtonIndex(shareActionSheet_->cancelButtonIndex, false);
    // The sheet is unlisted whether or not it was visible.
    unlistSheet(*shareActionSheet_);
}

void CommonShare::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    // Any tap on any sheet unlists that sheet first, before the index or the sheet is checked.
    unlistSheet(sheet);
    // A negative index means no choice: the sheet is dismissed and unlisted, and the delegate is
    // not called.
    if (index < 0) {
        hideShareSheet();
        return;
    }
    // Taps from other sheets that name this object as their delegate stop here.
    if (&sheet != shareActionSheet_.get()) return;
    auto delegate = commonShareDelegate.lock();
    if (!delegate) return;
    // The entries in order (cancel, last, does nothing).
    const int first = hideMessageShare ? 0 : 1;
    // Example: with SMS shown, first is 1, so index 1 goes to a chat and 2 to the timeline. With
    // SMS hidden, first is 0, so 0 is a chat and 1 the timeline. The cancel index lies past these
    // and matches none.
    if (!hideMessageShare && index == 0)
        delegate->sendMessage();
    else if (index == first)
        delegate->sendAppContent(0);
    else if (index == first + 1)
        delegate->sendAppContent(1);
}

bool WeiXinShare::isSupportTimeline() {
    auto kit = weChatKit();
    // compareVersions at 0 or above means the version is at least "1.1". With no kit the answer is
    // false.
    return kit && SystemAddresses::compareVersions(kit->apiVersion(), "1.1") >= 0;
}

std::optional<std::string> WeiXinShare::getPromptMessage(int scene) {
    auto kit = weChatKit();
    // A missing kit, an uninstalled app or an unsupported API all give the install prompt. The
    // timeline check is made only for scene 1, and any other scene is sent as a chat.
    if (!kit || !kit->isInstalled() || !kit->isApiSupported()) return std::string(kNotInstalledPrompt);
    if (scene == 1 && !isSupportTimeline()) return std::string(kNoTimelinePrompt);
    return std::nullopt;
}

void WeiXinShare::sendMediaMessage(const kit::WeChatMediaMessage& message, int scene) {
    // The prompt replaces the sending, and the user's answer goes through promptDelegate.
    if (auto prompt = getPromptMessage(scene)) {
        showAlertView(*prompt);
        return;
    }
    kit::WeChatSendRequest request;
    request.textOnly = false;
    request.message = message;
    request.scene = scene == 1 ? kit::WeChatScene::Timeline : kit::WeChatScene::Session;
    // The kit is fetched again here, so if the callback now yields none, the request is dropped
    // without a prompt.
    if (auto kit = weChatKit()) kit->sendRequest(request);
}

void WeiXinShare::respMediaMessage(const kit::WeChatMediaMessage& message) {
    kit::WeChatResponse response;
    response.textOnly = false;
    response.message = message;
    if (auto kit = weChatKit()) kit->sendResponse(response);
}

void WeiXinShare::showAlertView(const std::string& text) {
    // This cancel button is index 0 and the other button is index 1, the index that
    // alertViewClickedButtonAtIndex checks.
    const std::string no = "否";
    auto alert = kit::AlertView::create("提示", text, promptDelegate(), &no, {"是"});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void WeiXinShare::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // The alert is unregistered whatever the answer.
    if (index == 1) SystemAddresses::openWebUrl(SystemAddresses::value(SystemAddresses::kWeChatDownloadUrl));
    AuxiliaryFunc::unregisterAlertView(&alert);
}

std::string WeiXinShare::shareLink(const Poi& poi) {
    int cityId = poi.cityId;
    // A city id of 0 is looked up from the location when a map engine exists; otherwise 0 goes
    // into the link.
    if (cityId == 0) {
        const auto& engine = Context::current().mapEngine();
        if (engine) cityId = engine->getCityIdFromLonLat(MapPoint{poi.location.x, poi.location.y});
    }
    auto kit = weChatKit();
    // A place without a uuid gives an empty uid, and no kit gives an empty v.
    return SystemAddresses::sharePageUrl() + "?uid=" + poi.uuid.value_or("") + "&c=" + std::to_string(cityId) +
           "&v=" + (kit ? kit->apiVersion() : std::string()) + "&from=wxmessage";
}

kit::WeChatMediaMessage WeiXinShare::createPoiMediaMessage(const Poi& poi) {
    kit::WeChatMediaMessage message;
    message.title = poi.name;
    message.description = poi.address.value_or("");
    message.thumbnail = Context::current().image("wxShareIconImage");
    message.media = kit::WeChatWebPage{shareLink(poi)};
    return message;
}

void WeiXinShare::sendPoi(const std::shared_ptr<Poi>& poi, int scene) {
    if (poi) sendMediaMessage(createPoiMediaMessage(*poi), scene);
}

void WeiXinShare::respPoi(const std::shared_ptr<Poi>& poi) {
    if (poi) respMediaMessage(createPoiMediaMessage(*poi));
}

void WeiXinShare::sendImage(const std::shared_ptr<kit::Image>& image, int scene) {
    if (!image) return;
    // 100 is the size limit in KB. The thumbnail is made from the full image, not from the
    // compressed bytes.
    sendImageData(compressedDataWithImage(*image, 100), thumbImageFormImage(*image), scene);
}

void WeiXinShare::sendImageData(const std::vector<uint8_t>& data, const std::shared_ptr<kit::Image>& thumbImage,
                                int scene) {
    // Empty bytes send nothing and show no prompt.
    if (data.empty()) return;
    kit::WeChatMediaMessage message;
    message.title = kImageTitle;
    message.thumbnail = thumbImage;
    message.media = kit::WeChatImage{data};
    sendMediaMessage(message, scene);
}

std::vector<uint8_t> WeiXinShare::compressedDataWithImage(const kit::Image& image, int sizeKB) {
    auto data = image.jpegData(1.0f);
    // A sizeKB below 1 counts as 1 KB. Example: 100 gives 102400 bytes, and a first JPEG of 409600
    // bytes is redone at quality 0.25.
    const size_t limit = static_cast<size_t>(std::max(sizeKB, 1)) * 1024;
    if (data.size() > limit)
        data = image.jpegData(static_cast<float>(static_cast<double>(limit) / static_cast<double>(data.size())));
    return data;
}

std::shared_ptr<kit::Image> WeiXinShare::thumbImageFormImage(const kit::Image& image) {
    const kit::Size size = image.size();
    // A zero or negative size gives no thumbnail, which avoids dividing by zero.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    // The width is fixed at 64 and the height keeps the aspect ratio: a 640×480 image gives 64×48.
    return scaleToSize(image, {64, 64 * size.height / size.width});
}

std::shared_ptr<kit::Image> WeiXinShare::scaleToSize(const kit::Image& image, kit::Size size) {
    return image.scaledTo(size, 1);
}
