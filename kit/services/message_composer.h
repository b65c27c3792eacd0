// The system's SMS composer: shown with recipients and a body, it reports how it ended.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class UrlOpener;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposer {
public:
    using Completion = std::function<void(MessageComposeResult)>;
    virtual ~MessageComposer() = default;
    // False on systems without the composer at all.
    virtual bool isAvailable() const = 0;
    virtual bool canSendText() const = 0;
    // Shows the composer; the completion runs once, when the user is done with it.
    virtual void present(const std::vector<std::string>& recipients, const std::string& body,
                         Completion completion) = 0;
};

// Shows nothing: tests read what would be sent and end it with finish().
class RecordingMessageComposer : public MessageComposer {
public:
    struct Sheet {
        std::vector<std::string> recipients;
        std::string body;
    };

    bool isAvailable() const override { return available; }
    bool canSendText() const override { return available && canSend; }
    void present(const std::vector<std::string>& recipients, const std::string& body,
                 Completion completion) override;

    bool isShowing() const { return static_cast<bool>(pending_); }
    // The user ends the shown composer; false when none is shown.
    bool finish(MessageComposeResult result);

    bool available = true;
    bool canSend = true;
    std::vector<Sheet> presented;

private:
    Completion pending_;
};

}  // namespace kit

namespace kit {

// Hands the message to the desktop's messaging application as an "sms:" address. Where no
// application takes that scheme the composer cannot send text, so screens say so instead.
class DesktopMessageComposer : public MessageComposer {
public:
    explicit DesktopMessageComposer(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}

    bool isAvailable() const override { return true; }
    bool canSendText() const override;
    // The completion runs on the main run loop after present() has returned: Sent once the
    // messaging application has the message, Failed when it could not be handed over.
    void present(const std::vector<std::string>& recipients, const std::string& body,
                 Completion completion) override;

    // "sms:" with the recipients, comma-separated, and the body as its "body" field, both
    // percent-encoded.
    static std::string smsAddress(const std::vector<std::string>& recipients, const std::string& body);

private:
    std::shared_ptr<UrlOpener> opener_;
};

}  // namespace kit
