// Whether the network can be reached, asked of the reachability monitor at each call.
#pragma once

#include <string>

class NetState {
public:
    // The public web host the monitor is made for.
    static constexpr const char* kProbeHost = "www.example.com";

    NetState() = default;
    bool isReachable() const;
    bool isReachableViaWiFi() const;
};
