/*
 * Builds enciphered zip packages and serves them from a loopback server whose answers can be
 * refused, ranged or cut short. makeZip writes the entries through minizip into a temporary file,
 * reads the finished archive back and deletes the file; makeSubwayPackage then enciphers those
 * bytes in place. servePackage registers a handler that shares one Package and one mutex across
 * all requests for a path. It answers with the scripted error status, 416, 206 from the asked byte
 * or 200 for the whole file, and streams the body in chunks through a provider that can stop
 * partway. rangesSeen reads the base server's request log back for a path.
 */
#include "tests/support/subway_package_server.h"

#include <httplib.h>

#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "protocol/payload_cipher.h"

namespace testing_support {

std::vector<uint8_t> makeZip(const std::vector<ZipEntry>& entries) {
    // mkstemp replaces the trailing XXXXXX inside the string itself, so afterwards path names the
    // file it created.
    std::string path = (std::filesystem::temp_directory_path() / "kovra-zip-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("no temporary file for a zip");
    ::close(fd);
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) throw std::runtime_error("minizip cannot create " + path);
    for (const ZipEntry& e : entries) {
        // Zero-initialised, so the entry carries zeroed date and attribute fields.
        zip_fileinfo info{};
        zipOpenNewFileInZip64(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(z, e.data.data(), static_cast<unsigned>(e.data.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    // Read back only after zipClose, which writes the archive's central directory at the end.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

std::vector<uint8_t> makeSubwayPackage(const std::vector<ZipEntry>& entries) {
    std::vector<uint8_t> bytes = makeZip(entries);
    // Same buffer as source and destination, so the archive is enciphered in place.
    payloadCipher(bytes.data(), bytes.size(), bytes.data());
    return bytes;
}

namespace {

// "bytes=<first>-": the first byte asked for; 0 when the header is absent or not of that form.
size_t rangeStart(const std::string& header) {
    // rfind at position 0 is a prefix test; strtoull stops at the '-', so "bytes=400-" gives 400.
    if (header.rfind("bytes=", 0) != 0) return 0;
    return std::strtoull(header.c_str() + 6, nullptr, 10);
}

}  // namespace

void SubwayPackageServer::servePackage(const std::string& path, Package package) {
    // Copies of the handler share this one Package, so resetting cutAfter on the first request
    // holds for every later one; the mutex serialises requests that arrive together.
    auto state = std::make_shared<Package>(std::move(package));
    auto mutex = std::make_shared<std::mutex>();
    handle(path, [state, mutex](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        const Package& p = *state;
        // A scripted status is checked first, so its answer never looks at Range.
        if (p.status != 200) {
            res.status = p.status;
            res.set_content("no such package", "text/plain");
            return;
        }
        const std::string range = req.get_header_value("Range");
        size_t first = 0;
        if (p.rangeSupport && !range.empty()) {
            first = rangeStart(range);
            if (first >= p.bytes.size()) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(p.bytes.size()));
                return;
            }
            res.status = 206;
            res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                std::to_string(p.bytes.size() - 1) + "/" +
                                                std::to_string(p.bytes.size()));
        } else {
            res.status = 200;
        }
        // The cut is taken and then cleared under the lock, so only the first answer is cut short.
        const size_t cut = p.cutAfter;
        state->cutAfter = std::numeric_limits<size_t>::max();
        // A chunked provider: the library then leaves the body as it is, whatever the request's
        // Range header says, so the server decides alone what it supports.
        auto bytes = std::make_shared<std::vector<uint8_t>>(p.bytes);
        // A chunk size of 0 becomes 1, so each provider call still moves forward.
        const size_t chunk = p.chunkSize ? p.chunkSize : 1;
        res.set_chunked_content_provider(
            "application/octet-stream",
            [bytes, first, cut, chunk](size_t offset, httplib::DataSink& sink) {
                // The provider's offset counts bytes of this body, so adding first gives the file
                // position; the cut is compared against file positions and not body bytes.
                const size_t at = first + offset;
                if (at >= cut) return false;  // drops the connection
                if (at >= bytes->size()) {
                    sink.done();
                    return true;
                }
                // Example: first 400, cut 600 and chunk 16384 give min(16384, 600, 200) = 200
                // bytes; the next call has at 600 and drops the connection.
                const size_t n = std::min({chunk, bytes->size() - at, cut - at});
                sink.write(reinterpret_cast<const char*>(bytes->data() + at), n);
                return true;
            });
    });
}

// Compares exact paths and keeps the order in which requests were recorded.
std::vector<std::string> SubwayPackageServer::rangesSeen(const std::string& path) const {
    std::vector<std::string> ranges;
    for (const Seen& seen : requests())
        if (seen.path == path) ranges.push_back(seen.header("Range"));
    return ranges;
}

}  // namespace testing_support
