// WeChat's sharing kit as the application uses it; here a record of what was sent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kit {

class Image;

struct WeChatWebPage {
    std::string url;
};
struct WeChatImage {
    std::vector<uint8_t> data;
};

struct WeChatMediaMessage {
    std::string title;
    std::string description;
    std::shared_ptr<const Image> thumbnail;
    std::variant<std::monostate, WeChatWebPage, WeChatImage> media;
};

enum class WeChatScene { Session = 0, Timeline = 1 };

// A message the application hands to WeChat for the user to send.
struct WeChatSendRequest {
    bool textOnly = false;
    WeChatMediaMessage message;
    WeChatScene scene = WeChatScene::Session;
};

// The application's answer to a request WeChat sent it.
struct WeChatResponse {
    bool textOnly = false;
    WeChatMediaMessage message;
};

// What WeChat asks of the application when it opens it.
struct WeChatIncomingRequest {
    enum class Kind { GetMessage, ShowMessage, Other } kind = Kind::Other;
    std::optional<std::string> extensionInfo;  // ShowMessage with an application-extension object
};
struct WeChatIncomingResponse {
    int errorCode = 0;
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onRequest(const WeChatIncomingRequest&) {}
    virtual void onResponse(const WeChatIncomingResponse&) {}
};

class WeChatKit {
public:
    virtual ~WeChatKit() = default;
    virtual bool registerApp(const std::string& appId) = 0;
    virtual bool isInstalled() const = 0;
    virtual bool isApiSupported() const = 0;
    virtual bool isTimelineSupported() const = 0;
    virtual std::string apiVersion() const = 0;
    virtual bool sendRequest(const WeChatSendRequest& request) = 0;
    virtual bool sendResponse(const WeChatResponse& response) = 0;
    // An address WeChat opened the application with: true when it was WeChat's, after the
    // request or response it carried reached the delegate.
    virtual bool handleOpenUrl(const std::string& url, WeChatDelegate& delegate) = 0;
};

// WeChat does not exist here: tests say whether it is installed, read what was sent, and queue
// what WeChat will deliver with the next address it opens the application with. WeChat's
// addresses have a registered application identifier as their scheme.
class RecordingWeChatKit : public WeChatKit {
public:
    bool registerApp(const std::string& appId) override;
    bool isInstalled() const override { return installed; }
    bool isApiSupported() const override { return installed && apiSupported; }
    bool isTimelineSupported() const override { return installed && timelineSupported; }
    std::string apiVersion() const override { return version; }
    bool sendRequest(const WeChatSendRequest& request) override;
    bool sendResponse(const WeChatResponse& response) override;
    bool handleOpenUrl(const std::string& url, WeChatDelegate& delegate) override;

    bool installed = true;
    bool apiSupported = true;
    bool timelineSupported = true;
    std::string version = "1.5";
    std::vector<std::string> registeredAppIds;
    std::vector<WeChatSendRequest> sentRequests;
    std::vector<WeChatResponse> sentResponses;
    std::vector<std::string> handledUrls;

    void queueIncoming(WeChatIncomingRequest request) { incomingRequests_.push_back(std::move(request)); }
    void queueIncoming(WeChatIncomingResponse response) { incomingResponses_.push_back(response); }

private:
    std::vector<WeChatIncomingRequest> incomingRequests_;
    std::vector<WeChatIncomingResponse> incomingResponses_;
};

}  // namespace kit
