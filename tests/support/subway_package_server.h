// Test-only subway packages (zip archives passed through the payload cipher) and a loopback
// server that hands them out with or without Range support, whole or cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/loopback_server.h"

namespace testing_support {

struct ZipEntry {
    std::string name;  // taken as it is, hostile names included
    std::string data;
};

// A zip archive of the entries, written by minizip.
std::vector<uint8_t> makeZip(const std::vector<ZipEntry>& entries);
// The archive as the file service stores it: enciphered whole with the payload cipher.
std::vector<uint8_t> makeSubwayPackage(const std::vector<ZipEntry>& entries);

class SubwayPackageServer : public LoopbackServer {
public:
    struct Package {
        std::vector<uint8_t> bytes;
        // Without it a Range header is ignored and the whole file comes with status 200.
        bool rangeSupport = true;
        // The first answer stops after this many bytes of the file and drops the connection;
        // later answers are whole.
        size_t cutAfter = std::numeric_limits<size_t>::max();
        // Body pieces are sent in chunks of this size.
        size_t chunkSize = 16 * 1024;
        // Answers with another status carry a short error page instead of the file.
        int status = 200;
    };

    // Serves the package at the path (any method).
    void servePackage(const std::string& path, Package package);

    // The Range header of each request for the path, in order ("" when none was sent).
    std::vector<std::string> rangesSeen(const std::string& path) const;
};

}  // namespace testing_support
