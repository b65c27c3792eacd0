// Every kind of server the program sends requests to, on a closed loopback port, for test
// contexts: a request there fails at once, where one to an outside host waits on a name lookup
// (which also holds up the test program's exit).
#pragma once

#include <map>
#include <string>

#include "context/server_url_list.h"
#include "protocol/log_in_server.h"

namespace testing_support {

constexpr const char* kClosedLoopbackHost = "127.0.0.1:9";

// The settings with the closed host added for each kind they do not name already.
inline std::map<std::string, std::string> withLoopbackHosts(std::map<std::string, std::string> settings) {
    for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                             ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
        settings.emplace(kind.key, kClosedLoopbackHost);
    for (const auto& kind : LogInServer::kBootstrapHosts) settings.emplace(kind.key, kClosedLoopbackHost);
    return settings;
}

}  // namespace testing_support
