#include "personal/screens/system_addresses.h"

#include <algorithm>
#include <vector>

#include "context/context.h"
#include "kit/device/url_opener.h"
#include "ui/base/phone_caller.h"

namespace SystemAddresses {

std::string value(const Setting& setting) {
    auto stored = Context::current().setting(setting.key);
    return stored && !stored->empty() ? *stored : setting.fallback;
}

std::string sharePageUrl() { return "http://" + value(kSharePageHost) + "/qx_spread"; }

std::string helpPageUrl() { return "http://" + value(kHelpHost) + "/help/13"; }

bool openUrl(const std::string& url) {
    // The phone caller holds the system's opener (the browser and the dialler alike).
    const auto& caller = Context::current().phoneCaller();
    if (!caller || !caller->urlOpener || url.empty()) return false;
    return caller->urlOpener->canOpenUrl(url) && caller->urlOpener->openUrl(url);
}

bool openWebUrl(const std::string& url) { return kit::isWebUrl(url) && openUrl(url); }

namespace {
std::vector<long> parts(const std::string& version) {
    std::vector<long> out;
    size_t start = 0;
    while (start <= version.size()) {
        size_t end = version.find('.', start);
        if (end == std::string::npos) end = version.size();
        long n = 0;
        for (size_t i = start; i < end && version[i] >= '0' && version[i] <= '9' && n < 100000000; ++i)
            n = n * 10 + (version[i] - '0');
        out.push_back(n);
        start = end + 1;
    }
    return out;
}
}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
    const auto pa = parts(a), pb = parts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace SystemAddresses
