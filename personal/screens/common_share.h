// Sharing: the share menu (SMS unless hidden, a WeChat chat, the timeline) that reports the
// choice to its screen, and the WeChat messages of a place or a picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"

class Poi;

class CommonShareDelegate {
public:
    virtual ~CommonShareDelegate() = default;
    // 0 a chat, 1 the timeline.
    virtual void sendAppContent(int scene) = 0;
    virtual void sendMessage() {}
};

class CommonShare : public kit::ActionSheetDelegate, public std::enable_shared_from_this<CommonShare> {
public:
    // The menu with its sheet built at once.
    static std::shared_ptr<CommonShare> initWithDelegate(std::weak_ptr<CommonShareDelegate> delegate,
                                                         bool hideMessageShare);
    // The sheet is built when first needed.
    CommonShare(std::weak_ptr<CommonShareDelegate> delegate, bool hideMessageShare)
        : commonShareDelegate(std::move(delegate)), hideMessageShare(hideMessageShare) {}

    // Builds the one sheet of this menu (once): the entries of the choice, cancel last.
    void createActionSheet();
    // On a tablet over the main stack's view, elsewhere over the key window; listed with the
    // context's sheets while shown.
    void showShareSheet();
    // Dismisses the sheet with its cancel button, not animated.
    void hideShareSheet();
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;

    std::weak_ptr<CommonShareDelegate> commonShareDelegate;
    bool hideMessageShare = false;
    const std::shared_ptr<kit::ActionSheet>& shareActionSheet() const { return shareActionSheet_; }
    // Kept for callers that ask for the sheet by its short name.
    const std::shared_ptr<kit::ActionSheet>& sheet() const { return shareActionSheet_; }

private:
    std::shared_ptr<kit::ActionSheet> shareActionSheet_;
};

// WeChat messages; the kit is the one the application registered at launch (nothing happens
// without one).
struct WeiXinShare {
    // The picture's message title.
    static constexpr const char* kImageTitle = "KovraMap";
    static constexpr const char* kNotInstalledPrompt = "尚未安装微信,是否现在下载最新版微信?";
    static constexpr const char* kNoTimelinePrompt = "当前微信版本不支持朋友圈功能,是否现在去下载最新版微信?";

    // The kit's API version is "1.1" or later.
    static bool isSupportTimeline();
    // What stops a sending to the scene, or nothing.
    static std::optional<std::string> getPromptMessage(int scene);
    // Sends the message, or shows the prompt instead.
    static void sendMediaMessage(const kit::WeChatMediaMessage& message, int scene);
    // Answers WeChat's request for content; nothing is checked.
    static void respMediaMessage(const kit::WeChatMediaMessage& message);
    // "提示" with the prompt, "否" and "是" ("是" opens WeChat's download page).
    static void showAlertView(const std::string& text);
    static void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index);

    // The place's web page: its share link, name, address and the share icon.
    static kit::WeChatMediaMessage createPoiMediaMessage(const Poi& poi);
    // "<share page>?uid=<uuid>&c=<city>&v=<api version>&from=wxmessage"; a city id of 0 is
    // looked up from the place's location.
    static std::string shareLink(const Poi& poi);
    // Nothing for no place.
    static void sendPoi(const std::shared_ptr<Poi>& poi, int scene);
    static void respPoi(const std::shared_ptr<Poi>& poi);

    // A picture: a JPEG of about 100 KB at most and a 64-point-wide thumbnail.
    static void sendImage(const std::shared_ptr<kit::Image>& image, int scene);
    // Nothing without bytes.
    static void sendImageData(const std::vector<uint8_t>& data, const std::shared_ptr<kit::Image>& thumbImage, int scene);
    // The JPEG at quality 1; when longer than size KB, once more at the quality that should
    // bring it to that size (it may stay longer).
    static std::vector<uint8_t> compressedDataWithImage(const kit::Image& image, int sizeKB);
    static std::shared_ptr<kit::Image> thumbImageFormImage(const kit::Image& image);
    // The image redrawn into a new bitmap of that size, scale 1.
    static std::shared_ptr<kit::Image> scaleToSize(const kit::Image& image, kit::Size size);
};
