/*
 * Helpers without shared data, apart from one locale made on first use and a byte total threaded
 * through extraction. The text checks decode UTF-8 one code point at a time through allChars and
 * test each with small Unicode tables or the C.UTF-8 locale. sha1 and getUUID use OpenSSL. Zip
 * extraction uses minizip in two passes over one open archive. The first pass checks every entry's
 * name and type and counts the entries. The second creates folders one level at a time under a
 * descriptor of the target and writes each file through a descriptor it has just created.
 */
#include "context/auxiliary_func.h"

#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/base/utf16.h"
#include "kit/device/location_provider.h"
#include "kit/ui/base/application.h"

#include <fcntl.h>
#include <locale.h>
#include <minizip/unzip.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <memory>
#include <vector>

namespace AuxiliaryFunc {

namespace {

// Lower-case digits are for sha1; upper-case ones are for getUUID and encodeURL.
const char kHexLower[] = "0123456789abcdef";
const char kHexUpper[] = "0123456789ABCDEF";

// Calls f(codePoint) for each character; stops early when f returns false.
template <typename F>
bool allChars(std::string_view s, F f) {
    // An empty text never calls f and yields true, which is why isNumberStr and
    // isRightPasswordFormat accept an empty string; i moves on by each decoded character's byte
    // count.
    for (size_t i = 0; i < s.size();) {
        kit::Utf8Char c = kit::decodeUtf8(s, i);
        if (!f(c.codePoint)) return false;
        i += c.bytes;
    }
    return true;
}

// Code points of the digit zero of every decimal digit run (Unicode category Nd).
bool isDecimalDigit(char32_t c) {
    static const char32_t zeros[] = {
        0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,
        0x0BE6,  0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,
        0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,
        0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,
        0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450,
        0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0,
        0x16A60, 0x16AC0, 0x16B50, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
    };
    // Each table entry starts a run of ten digits, z to z+9; the mathematical block is checked
    // separately as one range of fifty code points.
    for (char32_t z : zeros)
        if (c >= z && c <= z + 9) return true;
    return c >= 0x1D7CE && c <= 0x1D7FF;  // mathematical digits, five runs
}

bool isLetterOrDigit(char32_t c) {
    // ASCII goes through isalnum; any other character counts when the table calls it a decimal
    // digit, or else when the C.UTF-8 locale calls it alphanumeric.
    if (c < 0x80) return std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (isDecimalDigit(c)) return true;
    // Made once, on first use, and kept. If the system has no C.UTF-8 it stays null, and every
    // non-ASCII character outside the digit table is refused.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return loc != locale_t(0) && iswalnum_l(static_cast<wint_t>(c), loc);
}

// Tab through carriage return, space, next line, no-break space, and the Unicode space, line and
// paragraph separators; strAfterTrim trims exactly this set.
bool isWhiteSpaceOrLineBreak(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// ---- zip ----

struct UnzipCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed unzOpen64 never reaches
    // unzClose.
    void operator()(void* z) const { unzClose(static_cast<unzFile>(z)); }
};
using UnzipPtr = std::unique_ptr<void, UnzipCloser>;

// Owns one descriptor and closes it at scope exit; a negative value means there is nothing to
// close. Copying is deleted so each descriptor is closed once.
struct FdCloser {
    int fd = -1;
    explicit FdCloser(int f) : fd(f) {}
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
};

// Splits on '/' only and drops empty and "." parts: "a//b/./c/" gives a, b, c, and an empty name
// gives none. Looping while start <= size keeps the text after the last slash.
std::vector<std::string> splitPath(std::string_view name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        std::string_view part = name.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = slash + 1;
    }
    return parts;
}

// Refuses empty names, embedded NULs, a leading slash or backslash, a drive letter, a ".." part
// between either kind of slash ("a\\..\\b" too), and names such as "./" that leave no parts after
// splitPath.
bool entryNameIsSafe(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." from other systems
    // Either slash may separate parts for the unpacker that made it; ".." is refused in both.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return !splitPath(name).empty();
}

// The high byte of version-made-by names the host system; on those hosts, the high 16 bits of the
// external attributes hold the file mode.
bool isLinkEntry(const unz_file_info64& info) {
    unsigned host = unsigned(info.version >> 8);
    unsigned mode = unsigned(info.external_fa >> 16);
    return (host == 3 || host == 19) && S_ISLNK(mode);  // made on Unix or macOS
}

// Asks twice: first with no buffer, to learn the name's length, then with a buffer one byte
// longer. The name is taken as exactly size_filename bytes.
bool currentEntry(unzFile z, std::string& name, unz_file_info64& info) {
    if (unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> buffer(size_t(info.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(z, &info, buffer.data(), uLong(buffer.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    name.assign(buffer.data(), size_t(info.size_filename));
    return true;
}

// Opens (making it when missing) the folder `part` inside parentFd without following a
// link, so a link planted in the target folder cannot redirect what is written.
int openChildDir(int parentFd, const std::string& part) {
    // An existing entry is accepted here. openat then fails when that entry is not a folder or is
    // a link, and the entry being extracted fails with it.
    if (::mkdirat(parentFd, part.c_str(), 0755) != 0 && errno != EEXIST) return -1;
    return ::openat(parentFd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool extractCurrent(unzFile z, int rootFd, const std::string& name, uint64_t& total) {
    // Relies on the first pass: the name is non-empty and has at least one part, so back() and
    // parts.size() - 1 are valid. A name ending in '/' is a folder entry whose parts are all
    // folders; otherwise the last part is the file.
    std::vector<std::string> parts = splitPath(name);
    bool isDir = name.back() == '/';
    size_t dirCount = isDir ? parts.size() : parts.size() - 1;
    // Works on a duplicate so rootFd stays open for later entries; each level's descriptor
    // replaces the previous one, which is closed at once.
    int dirFd = ::dup(rootFd);
    if (dirFd < 0) return false;
    for (size_t i = 0; i < dirCount; ++i) {
        int next = openChildDir(dirFd, parts[i]);
        ::close(dirFd);
        if (next < 0) return false;
        dirFd = next;
    }
    FdCloser dir(dirFd);
    if (isDir) return true;

    const std::string& file = parts.back();
    // Whatever sat at that name is removed, and the file is then created with O_EXCL and
    // O_NOFOLLOW, so the bytes go only into a file made here. A folder with the file's name makes
    // unlinkat fail, and the entry fails.
    if (::unlinkat(dir.fd, file.c_str(), 0) != 0 && errno != ENOENT) return false;
    FdCloser out(::openat(dir.fd, file.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.fd < 0) return false;
    if (unzOpenCurrentFile(z) != UNZ_OK) return false;
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        int n = unzReadCurrentFile(z, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // total is shared by every entry of the archive, so the limit of 2^30 bytes bounds the
        // sum; the entry whose bytes cross it fails.
        total += uint64_t(n);
        if (total > kMaxUnzippedBytes) {
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so p and n advance until the chunk is written.
        // EINTR is retried; a result of 0 or any other error is a failure.
        for (const char* p = buffer.data(); n > 0;) {
            ssize_t w = ::write(out.fd, p, size_t(n));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            p += w;
            n -= int(w);
        }
        if (!ok) break;
    }
    // Closing after the whole entry was read also checks its CRC.
    return unzCloseCurrentFile(z) == UNZ_OK && ok;
}

// Both passes walk the same open archive, and an entry that fails either pass ends the call with
// false. Files written before a second-pass failure stay in the folder.
bool unzip(const std::string& zipPath, const std::string& dir) {
    UnzipPtr zip(unzOpen64(zipPath.c_str()));
    unzFile z = static_cast<unzFile>(zip.get());
    if (!z) return false;

    // First every name is checked, so a hostile archive writes nothing at all.
    uint64_t entries = 0;
    // A return code other than OK or end-of-list is a read error and refuses the archive. The
    // entry count is checked in this pass too, so an archive with more than kMaxZipEntries entries
    // writes nothing.
    for (int rc = unzGoToFirstFile(z); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(z)) {
        std::string name;
        unz_file_info64 info;
        if (rc != UNZ_OK || !currentEntry(z, name, info) || !entryNameIsSafe(name) ||
            isLinkEntry(info) || ++entries > kMaxZipEntries)
            return false;
    }

    if (!kit::createDirectories(dir)) return false;
    // Opened without O_NOFOLLOW, so the target folder may itself be a link; only what lies inside
    // it is opened without following links.
    FdCloser root(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) return false;
    uint64_t total = 0;
    for (int rc = unzGoToFirstFile(z); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(z)) {
        std::string name;
        unz_file_info64 info;
        if (rc != UNZ_OK || !currentEntry(z, name, info) || !extractCurrent(z, root.fd, name, total))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> sha1(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    // For example, "é" is two UTF-8 bytes but one UTF-16 unit, so only its first byte is hashed;
    // for ASCII the two lengths match and the whole text is hashed. The min keeps n within the
    // text's bytes.
    size_t n = std::min(kit::utf16Length(*text), text->size());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text->data(), n, md, &len, EVP_sha1(), nullptr) != 1) return std::nullopt;
    std::string out;
    // Each digest byte becomes two digits, high nibble first, so SHA-1's 20 bytes give 40
    // characters.
    for (unsigned i = 0; i < len; ++i) {
        out += kHexLower[md[i] >> 4];
        out += kHexLower[md[i] & 15];
    }
    return out;
}

std::string getUUID() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        // The generator failed to seed; fall back to the kernel's source directly.
        FdCloser fd(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
        if (fd.fd < 0 || ::read(fd.fd, b, sizeof b) != ssize_t(sizeof b)) std::fill(b, b + 16, 0);
    }
    b[6] = (b[6] & 0x0F) | 0x40;  // version 4
    b[8] = (b[8] & 0x3F) | 0x80;  // RFC 4122 variant
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, giving groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHexUpper[b[i] >> 4];
        out += kHexUpper[b[i] & 15];
    }
    return out;
}

std::string encodeURL(const std::optional<std::string>& text) {
    // Nothing gives an empty text, not nothing.
    if (!text) return {};
    std::string out;
    // Reserved for the worst case, where every byte becomes three characters. A space becomes
    // "%20", and each byte of a multi-byte character is escaped on its own.
    out.reserve(text->size() * 3);
    for (unsigned char c : *text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else {
            out += '%';
            out += kHexUpper[c >> 4];
            out += kHexUpper[c & 15];
        }
    }
    return out;
}

bool isNumberStr(const std::optional<std::string>& text) {
    if (!text) return false;
    return allChars(*text, isDecimalDigit);
}

bool isRightPasswordFormat(std::string_view text) {
    return allChars(text, [](char32_t c) { return c == '_' || isLetterOrDigit(c); });
}

bool isEmptyStr(const std::optional<std::string>& text) { return !text || text->empty(); }

std::string strAfterTrim(std::string_view text) {
    // begin is the byte offset of the first kept character and end the offset just past the last,
    // so inner white space stays and multi-byte separators are trimmed whole. A text of white
    // space only gives an empty text.
    size_t begin = std::string_view::npos, end = 0;
    for (size_t i = 0; i < text.size();) {
        kit::Utf8Char c = kit::decodeUtf8(text, i);
        if (!isWhiteSpaceOrLineBreak(c.codePoint)) {
            if (begin == std::string_view::npos) begin = i;
            end = i + c.bytes;
        }
        i += c.bytes;
    }
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, end - begin));
}

bool isEmptyAfterTrim(const std::optional<std::string>& text) {
    return !text || strAfterTrim(*text).empty();
}

bool validateHotelGuestName(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    return allChars(*text, [](char32_t c) {
        // Only the letter test uses the folded character; the ideograph range and '/' are tested
        // on the character as written.
        char32_t folded = kit::foldCase(c);  // compared without regard to case, as a regex would
        return (folded >= 'a' && folded <= 'z') || (c >= 0x4E00 && c <= 0x9FFF) || c == '/';
    });
}

bool isNearbyString(std::string_view text) {
    // Exact matches only; any extra character, such as a space, fails.
    return text == "附近500米" || text == "附近1000米" || text == "附近2000米" ||
           text == "附近5000米";
}

std::optional<std::string> composeUrl(const std::optional<std::string>& url, int w, int h) {
    if (!url) return std::nullopt;
    // The last '.' anywhere in the text is used. A dot at position 0 leaves the text unchanged, so
    // ".png" stays ".png".
    size_t dot = url->rfind('.');
    if (dot == std::string::npos || dot == 0) return url;
    return url->substr(0, dot) + "_" + std::to_string(w) + "_" + std::to_string(h) + url->substr(dot);
}

std::optional<std::string> changeFloat(const std::optional<std::string>& number) {
    if (!number) return std::nullopt;
    size_t dot = number->find('.');
    // A text without a point comes back as it is. "12.500" gives "12.5"; "3.0" first becomes "3."
    // and then loses the point, giving "3".
    if (dot == std::string::npos) return number;
    std::string s = *number;
    while (s.size() > dot + 1 && s.back() == '0') s.pop_back();
    if (s.size() == dot + 1) s.pop_back();
    return s;
}

void appendDetailStr(const std::optional<std::string>& text, std::string* target) {
    if (!text || !target) return;
    // Works on a copy, so the caller's text is left as it was.
    std::string s = *text;
    for (char& c : s)
        if (c == '-' || c == '_') c = '~';
    if (!s.empty()) target->append(s);
}

bool iosVersionIsGreaterOrEqual(std::string_view version, std::string_view systemVersion) {
    return systemVersion.compare(version) >= 0;
}

bool iosVersionIsGreaterOrEqual(std::string_view version) {
    return iosVersionIsGreaterOrEqual(version, kit::Application::shared().device().systemVersion);
}

std::optional<std::string> getCommonDateStringWithFormatStr(const std::optional<std::string>& format,
                                                            std::optional<kit::Date> date) {
    if (!format || !date) return std::nullopt;
    return kit::formatDate(*date, *format);
}

std::optional<std::string> getCommonYMDString(std::optional<kit::Date> date) {
    return getCommonDateStringWithFormatStr(std::string("yyyy-MM-dd"), date);
}

int dayIntervalOfDate1(kit::Date date1, kit::Date date2) {
    // A day is 86400 seconds. Dates 36 hours apart give 1.5, rounded to 2; when date2 is before
    // date1 the count is negative.
    double days = std::round(date2.timeIntervalSince(date1) / 86400.0);
    if (!(days > -2147483648.0 && days < 2147483648.0)) return 0;  // out of range or NaN
    return int(days);
}

double distanceFromLocation(kit::Point from, kit::Point to) {
    // The geodesic routine takes latitude before longitude, hence y before x.
    return kit::geodesicDistance(from.y, from.x, to.y, to.x);
}

double getDistanceBetweenLonlat(kit::Point from, kit::Point to) {
    return distanceFromLocation(from, to);
}

void createDir(const std::string& path) {
    struct stat st;
    // An existing non-folder at the path is left alone, and mkdir then fails silently.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    ::mkdir(path.c_str(), 0755);
}

bool unzipFileWithFilePath(const std::string& zipPath, const std::string& dir, bool deleteZipFile) {
    bool ok = unzip(zipPath, dir);
    // The zip is removed even when extraction failed.
    if (deleteZipFile) ::unlink(zipPath.c_str());
    return ok;
}

}  // namespace AuxiliaryFunc
