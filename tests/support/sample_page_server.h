// Serves the sample screen's list on a loopback port: pages of "title<TAB>picture URL" lines
// ("more" ends every page but the last) and a small picture per row.
#pragma once

#include <atomic>
#include <string>

#include "tests/support/loopback_server.h"

namespace testing_support {

class SamplePageServer : public LoopbackServer {
public:
    static constexpr int kRowsPerPage = 10;

    explicit SamplePageServer(int pages = 3);
    ~SamplePageServer() override { stop(); }
    std::string pageUrl() const { return url("/list"); }
    // While set, page requests answer 503.
    std::atomic<bool> failPages{false};
    // Requests of one picture's path so far.
    size_t pictureRequests(int row) const { return requestsOf(picturePath(row)); }
    // Page requests so far, failed ones included.
    size_t pageRequests() const { return requestsOf("/list"); }
    static std::string picturePath(int row) { return "/img/" + std::to_string(row) + ".png"; }

private:
    size_t requestsOf(const std::string& path) const;

    int pages_;
};

}  // namespace testing_support
