// The speech-recognition kit's dictation session: started by a screen, it hands back text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"

namespace kit {

class DictationDelegate {
public:
    virtual ~DictationDelegate() = default;
    // Recognised text, in pieces; `last` marks the final piece.
    virtual void dictationResult(const std::string& text, bool last) = 0;
    // The session ended; errorCode 0 means no error.
    virtual void dictationEnded(int errorCode) = 0;
};

class DictationSession {
public:
    virtual ~DictationSession() = default;
    virtual void setDelegate(std::weak_ptr<DictationDelegate> delegate) = 0;
    virtual void setParameter(const std::string& key, const std::string& value) = 0;
    virtual bool start() = 0;
    virtual void cancel() = 0;
};

class DictationKit {
public:
    virtual ~DictationKit() = default;
    // initParams as the kit wants them ("appid=…"); the session's view is centred on center.
    virtual std::shared_ptr<DictationSession> createSession(Point center, const std::string& initParams) = 0;
};

// There is no recogniser here: sessions record their set-up, tests speak through them.
class RecordingDictationSession : public DictationSession {
public:
    RecordingDictationSession(Point c, std::string params) : center(c), initParams(std::move(params)) {}

    void setDelegate(std::weak_ptr<DictationDelegate> delegate) override { delegate_ = std::move(delegate); }
    void setParameter(const std::string& key, const std::string& value) override {
        parameters.push_back({key, value});
    }
    bool start() override;
    void cancel() override;

    // Test side: text recognised / the session ends. Nothing reaches a delegate that is gone
    // or a session that is not running.
    bool speak(const std::string& text, bool last = true);
    bool end(int errorCode = 0);

    Point center;
    std::string initParams;
    std::vector<std::pair<std::string, std::string>> parameters;
    bool running = false;
    bool cancelled = false;

private:
    std::weak_ptr<DictationDelegate> delegate_;
};

class RecordingDictationKit : public DictationKit {
public:
    std::shared_ptr<DictationSession> createSession(Point center, const std::string& initParams) override;
    std::vector<std::shared_ptr<RecordingDictationSession>> sessions;
};

}  // namespace kit
