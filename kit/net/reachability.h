// Network reachability: a settable monitor standing in for the system's, asked at each call.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace kit {

// By default the network is reachable, through Wi-Fi, and so is every host name. Tests and
// the sample run change the flags; code only asks.
class Reachability {
public:
    static Reachability& shared();

    bool isReachable() const;
    bool isReachableViaWiFi() const;  // reachable, and through Wi-Fi
    // An empty host name is never reachable; otherwise the network flag, unless the host has
    // its own setting.
    bool isHostReachable(const std::string& host) const;

    void setReachable(bool reachable);
    void setViaWiFi(bool wifi);
    void setHostReachable(const std::string& host, bool reachable);
    void reset();  // back to the defaults

private:
    mutable std::mutex mutex_;
    bool reachable_ = true;
    bool wifi_ = true;
    std::map<std::string, bool> hosts_;
};

}  // namespace kit
