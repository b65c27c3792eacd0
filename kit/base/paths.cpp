#include "kit/base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace kit {

namespace fs = std::filesystem;

namespace {

struct Roots {
    std::mutex mutex;
    fs::path documents, resources, temporary;
    fs::path madeTemporary;  // the private fall-back, made on first use
    pid_t madeBy = 0;        // the process that made it: a forked child leaves it alone
    bool removalRegistered = false;
};

Roots& roots() {
    static Roots r;
    return r;
}

fs::path defaultDocuments() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "kovramap" / "Documents";
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

constexpr int kMaxTreeDepth = 128;

bool removeEntry(int parentFd, const char* name, int depth);

// Empties the open folder. Entries are listed first and removed afterwards, so the listing
// never sees its own changes.
bool removeContents(int dirFd, int depth) {
    if (depth > kMaxTreeDepth) return false;
    int listFd = ::dup(dirFd);
    if (listFd < 0) return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    bool ok = true;
    for (const std::string& n : names) ok = removeEntry(dirFd, n.c_str(), depth + 1) && ok;
    return ok;
}

bool removeEntry(int parentFd, const char* name, int depth) {
    struct stat st;
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
    // O_NOFOLLOW: if the folder was swapped for a link meanwhile, the open fails.
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = removeContents(fd, depth);
    ::close(fd);
    return ok && (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

fs::path Paths::documents() {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    return r.documents.empty() ? defaultDocuments() : r.documents;
}

fs::path Paths::resources() {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    return r.resources.empty() ? fs::path("resources") : r.resources;
}

namespace {

// Called with the roots locked.
void removeMadeTemporary(Roots& r) {
    if (!r.madeTemporary.empty() && r.madeBy == ::getpid()) removeRecursively(r.madeTemporary);
    r.madeTemporary.clear();
}

}  // namespace

fs::path Paths::temporary() {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    if (!r.temporary.empty()) return r.temporary;
    if (r.madeTemporary.empty()) {
        // A fresh mode-0700 folder: fixed names in a shared /tmp could be planted by others.
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "kovramap-XXXXXX").string();
        if (ec) pattern = "/tmp/kovramap-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            r.madeTemporary = pattern;
            r.madeBy = ::getpid();
        }
        // The folder goes with the process: runs and tests would otherwise pile them up.
        // Registered after the roots were made, so it runs before they are destroyed.
        if (!r.removalRegistered) {
            r.removalRegistered = true;
            std::atexit([] {
                Roots& all = roots();
                std::lock_guard lock(all.mutex);
                removeMadeTemporary(all);
            });
        }
    }
    return r.madeTemporary;
}

void Paths::setDocuments(const fs::path& dir) {
    std::lock_guard lock(roots().mutex);
    roots().documents = dir;
}

void Paths::setResources(const fs::path& dir) {
    std::lock_guard lock(roots().mutex);
    roots().resources = dir;
}

void Paths::setTemporary(const fs::path& dir) {
    std::lock_guard lock(roots().mutex);
    roots().temporary = dir;
}

void Paths::reset() {
    std::lock_guard lock(roots().mutex);
    roots().documents.clear();
    roots().resources.clear();
    roots().temporary.clear();
    // Tests reset between cases: the private folder of the last one goes with it.
    removeMadeTemporary(roots());
}

fs::path Paths::sourceTreeResources() {
    std::error_code error;
    fs::path dir = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return {};
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "resources" / "fonts.conf", error)) return dir / "resources";
        if (dir == dir.root_path()) break;
    }
    return {};
}

bool writeFileAtomically(const fs::path& file, std::span<const uint8_t> bytes) {
    if (file.filename().empty()) return false;
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here no longer risks the old contents.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool writeFileAtomically(const fs::path& file, std::string_view text) {
    return writeFileAtomically(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> readFile(const fs::path& file, size_t maxBytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> out(size_t(st.st_size));
    size_t have = 0;
    // The file may grow while read: read on to the end, but never more than one byte past
    // maxBytes (enough to know it is too big).
    const size_t cap = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    for (;;) {
        if (have == out.size()) {
            if (out.size() >= cap) break;
            size_t grown = out.size() > SIZE_MAX / 2 ? SIZE_MAX : std::max<size_t>(out.size() * 2, 4096);
            out.resize(std::min(cap, grown));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    if (have > maxBytes) return std::nullopt;
    out.resize(have);
    return out;
}

std::optional<std::string> readTextFile(const fs::path& file, size_t maxBytes) {
    auto bytes = readFile(file, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool createDirectories(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

bool removeRecursively(const fs::path& path) {
    if (path.empty()) return false;
    fs::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        // "dir/" or "dir/.": remove the folder that the path names.
        fs::path trimmed = path.lexically_normal();
        std::string s = trimmed.string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        trimmed = s;
        if (trimmed.filename().empty() || trimmed.filename() == "." || trimmed.filename() == "..")
            return false;
        return removeRecursively(trimmed);
    }
    int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return errno == ENOENT;
    bool ok = removeEntry(parentFd, name.c_str(), 0);
    ::close(parentFd);
    return ok;
}

}  // namespace kit
