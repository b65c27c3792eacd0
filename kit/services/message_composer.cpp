#include "kit/services/message_composer.h"

#include <cctype>
#include <cstring>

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

namespace {

// Keeps what an address may carry as it is (and `alsoKept`); the rest becomes %XX.
std::string percentEncoded(const std::string& text, const char* alsoKept) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::strchr("-._~", c) || (c && std::strchr(alsoKept, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string DesktopMessageComposer::smsAddress(const std::vector<std::string>& recipients,
                                               const std::string& body) {
    std::string address = "sms:";
    for (size_t i = 0; i < recipients.size(); ++i) {
        if (i > 0) address += ',';
        address += percentEncoded(recipients[i], "+");
    }
    if (!body.empty()) address += "?body=" + percentEncoded(body, "");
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
