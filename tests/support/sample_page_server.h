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
    std::string pageUrl() const { return url("/list"); }
    // While set, page requests answer 503.
    std::atomic<bool> failPages{false};
    // Requests of one picture's path so far.
    size_t pictureRequests(int row) const;
    static std::string picturePath(int row) { return "/img/" + std::to_string(row) + ".png"; }

private:
    int pages_;
};

}  // namespace testing_support
