#include "kit/services/dictation.h"

namespace kit {

bool RecordingDictationSession::start() {
    running = true;
    cancelled = false;
    return true;
}

void RecordingDictationSession::cancel() {
    running = false;
    cancelled = true;
}

bool RecordingDictationSession::speak(const std::string& text, bool last) {
    auto delegate = delegate_.lock();
    if (!running || !delegate) return false;
    delegate->dictationResult(text, last);
    return true;
}

bool RecordingDictationSession::end(int errorCode) {
    auto delegate = delegate_.lock();
    if (!running) return false;
    running = false;
    if (delegate) delegate->dictationEnded(errorCode);
    return true;
}

std::shared_ptr<DictationSession> RecordingDictationKit::createSession(Point center,
                                                                       const std::string& initParams) {
    auto session = std::make_shared<RecordingDictationSession>(center, initParams);
    sessions.push_back(session);
    return session;
}

}  // namespace kit
