// The usage-analytics kit: told when the application starts, with its key and channel.
#pragma once

#include <string>
#include <vector>

namespace kit {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void startWithAppKey(const std::string& appKey, const std::string& channel) = 0;
};

class RecordingAnalytics : public Analytics {
public:
    struct Start {
        std::string appKey, channel;
    };
    void startWithAppKey(const std::string& appKey, const std::string& channel) override {
        starts.push_back({appKey, channel});
    }
    std::vector<Start> starts;
};

}  // namespace kit
