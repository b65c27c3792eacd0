#include "kit/services/message_composer.h"

#include "kit/device/url_opener.h"
#include "kit/runloop/run_loop.h"

namespace kit {

void RecordingMessageComposer::present(const std::vector<std::string>& recipients,
                                       const std::string& body, Completion completion) {
    presented.push_back({recipients, body});
    pending_ = std::move(completion);
}

bool RecordingMessageComposer::finish(MessageComposeResult result) {
    if (!pending_) return false;
    Completion done = std::move(pending_);
    pending_ = nullptr;
    done(result);
    return true;
}

std::string DesktopMessageComposer::smsAddress(const std::vector<std::string>& recipients,
                                               const std::string& body) {
    std::string address = "sms:";
    for (size_t i = 0; i < recipients.size(); ++i) {
        if (i > 0) address += ',';
        address += kit::percentEncoded(recipients[i], "+");
    }
    if (!body.empty()) address += "?body=" + kit::percentEncoded(body);
    return address;
}

bool DesktopMessageComposer::canSendText() const { return opener_ && opener_->canOpenUrl("sms:"); }

void DesktopMessageComposer::present(const std::vector<std::string>& recipients, const std::string& body,
                                     Completion completion) {
    const bool handed = opener_ && opener_->openUrl(smsAddress(recipients, body));
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), handed] {
        completion(handed ? MessageComposeResult::Sent : MessageComposeResult::Failed);
    });
}

}  // namespace kit
