// The share sheet: WeChat chat and timeline (and SMS unless hidden), reported to a delegate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/ui/containers/action_sheet.h"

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
    CommonShare(std::weak_ptr<CommonShareDelegate> delegate, bool hideMessageShare)
        : delegate_(std::move(delegate)), hideMessageShare_(hideMessageShare) {}
    // Over the key window; listed with the context's sheets while shown.
    void showShareSheet();
    // Dismisses the sheet as if cancel were tapped.
    void hideShareSheet();
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;
    const std::shared_ptr<kit::ActionSheet>& sheet() const { return sheet_; }

private:
    std::weak_ptr<CommonShareDelegate> delegate_;
    bool hideMessageShare_;
    std::shared_ptr<kit::ActionSheet> sheet_;
};

// Sends pictures to WeChat (recorded by the platform stand-in).
struct WeiXinShare {
    static void sendImage(const std::shared_ptr<kit::Image>& image, int scene);
    // A message about the place to a chat (0) or the timeline (1); nothing for no place.
    static void sendPoi(const std::shared_ptr<Poi>& poi, int scene);
    // The place as the answer to WeChat's pending request.
    static void respPoi(const std::shared_ptr<Poi>& poi);
};
