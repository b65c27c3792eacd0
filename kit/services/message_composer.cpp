#include "kit/services/message_composer.h"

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

}  // namespace kit
