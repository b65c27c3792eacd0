/*
 * Keeps a log of user action codes in a file in the documents folder and uploads what the file
 * held when it was last taken. The constructor opens the file, moves its old content into tr_
 * (emptying the file) and writes a start marker. addRecord and the marker writer gather text in
 * recordStr_, and writeRecordToFile appends it to the file and syncs it. newDayIsComing takes the
 * file into tr_ again partway through a run. sendUserBehaviorRequest sends tr_ through
 * BaseRequest, and createQueryPara adds it as the tr parameter. The destructor flushes whatever is
 * still pending.
 */
#include "protocol/user_behavior_request.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "context/context.h"
#include "context/soft_setting_config.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/base/utf16.h"
#include "kit/ui/base/application.h"
#include "protocol/feedback_request.h"

namespace {

// Keeps every readable record of a damaged file: bytes that are not UTF-8 become U+FFFD
// (one per byte) and NUL bytes, left by a write cut short, are dropped.
std::string repairedText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        kit::Utf8Char c = kit::decodeUtf8(bytes, i);
        // A decode that takes no bytes would never advance, so it ends the scan.
        if (c.bytes == 0) break;
        // Code point 0 is a NUL byte; it is skipped, but i still moves past it.
        if (c.codePoint != 0) kit::appendUtf8(out, c.codePoint);
        i += c.bytes;
    }
    return out;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A short write is not an error: the loop goes on with the rest and retries after a signal
        // interruption. It fails on any other error or on a write of zero bytes.
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool isExitMarker(std::string_view s) {
    // The exact shape is checked ("_", then 14 digits, then "-exit"), so a record that merely ends
    // in "-exit" is never cut off.
    if (s.size() != UserBehaviorRequest::kExitMarkerLength || s[0] != '_') return false;
    for (size_t i = 1; i < 15; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return s.substr(15) == "-exit";
}

}  // namespace

std::filesystem::path UserBehaviorRequest::filePath() {
    return kit::Paths::documents() / kFileName;
}

UserBehaviorRequest::UserBehaviorRequest() {
    at = "f";
    v = FeedbackRequest::kVersion;
    requestUrl = FeedbackRequest::defaultFeedbackUrl();
    // The old content must be taken and the file emptied before the start marker is written.
    // Otherwise getRecord would carry the marker into tr_ and remove it from the new log.
    openFile();
    getRecord();
    loginTime_ = kit::Date::now();
    writeStartExitToFile(kStart);
}

UserBehaviorRequest::~UserBehaviorRequest() {
    if (!recordStr_.empty()) writeRecordToFile();
    if (recordFile_ >= 0) ::close(recordFile_);
}

void UserBehaviorRequest::openFile() {
    std::string path = filePath().string();
    // A folder in the file's place is left alone (it is not ours to remove); records then
    // wait in memory.
    recordFile_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void UserBehaviorRequest::getRecord() {
    if (recordFile_ < 0) {
        tr_.reset();
        return;
    }
    std::string bytes;
    // Reading starts from the beginning wherever earlier writes left the offset, and a failed seek
    // counts as an unreadable file.
    bool ok = ::lseek(recordFile_, 0, SEEK_SET) == 0;
    std::vector<char> buffer(64 * 1024);
    // Reading stops at kMaxReadBytes; for a 300 KiB file only the first 262144 bytes are taken.
    while (ok && bytes.size() < kMaxReadBytes) {
        size_t want = std::min(buffer.size(), kMaxReadBytes - bytes.size());
        ssize_t n = ::read(recordFile_, buffer.data(), want);
        // A read interrupted by a signal is tried again; any other error marks the file
        // unreadable.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
    // An unreadable file keeps its records for the next logger.
    if (!ok) {
        tr_.reset();
        return;
    }
    tr_ = repairedText(bytes);
    if (::ftruncate(recordFile_, 0) != 0) {
        // The records stay in the file; taking them for upload too would send them twice.
        tr_.reset();
    }
}

std::string UserBehaviorRequest::withoutSecrets(std::string code) const {
    // Codes carry what a person typed; a session id must not reach the file in the clear.
    const auto& settings = Context::current().softSettingConfig();
    if (!settings) return code;
    auto session = settings->getConfigStringValueFromKey("sessionId");
    if (!session || session->size() < 4) return code;
    // After a replacement the search resumes just past the three asterisks, so the inserted text
    // is never matched again. For example, session "abcd" in "xabcdabcd" turns it into "x******".
    for (size_t at = code.find(*session); at != std::string::npos;
         at = code.find(*session, at + 3))
        code.replace(at, session->size(), "***");
    return code;
}

void UserBehaviorRequest::addRecord(const std::string& code) {
    // Seconds since the login time.
    double t = kit::Date::now().timeIntervalSince(loginTime_);
    char head[48];
    // The time is rounded to whole seconds; for example, 12.6 gives the head "_13-".
    std::snprintf(head, sizeof head, "_%.0lf-", t);
    std::string record = head + withoutSecrets(code);
    // A record that would push the pending text past kMaxPendingBytes is dropped whole, never cut.
    if (recordStr_.size() + record.size() > kMaxPendingBytes) return;  // the file is unusable
    recordStr_ += record;
    recordUnits_ += kit::utf16Length(record);
    // The text is flushed when pending text exceeds 128 UTF-16 units or the gap since the previous
    // record exceeds 10 seconds. lastSaveTime_ is updated on every record, flushed or not, so the
    // gap is measured between records.
    if (recordUnits_ > kWriteThreshold || t - lastSaveTime_ > kWriteInterval) writeRecordToFile();
    lastSaveTime_ = t;
}

void UserBehaviorRequest::writeStartExitToFile(int kind) {
    // Any kind other than kStart or kExit gives "-newDay".
    const char* suffix = kind == kStart ? "-start" : kind == kExit ? "-exit" : "-newDay";
    std::time_t now = static_cast<std::time_t>(std::floor(kit::Date::now().seconds));
    std::tm local{};
    localtime_r(&now, &local);
    char marker[64];
    // Year, month, day, hour, minute and second at fixed widths make 14 digits, so an exit marker
    // is exactly kExitMarkerLength characters long.
    std::snprintf(marker, sizeof marker, "_%d%02d%02d%02d%02d%02d%s", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  suffix);
    recordStr_ += marker;
    recordUnits_ += kit::utf16Length(marker);
    // Markers are flushed at once instead of waiting for the thresholds.
    writeRecordToFile();
}

bool UserBehaviorRequest::writeRecordToFile() {
    if (recordStr_.empty()) return true;
    if (recordFile_ < 0) return false;
    // The file is not opened in append mode, so each write first seeks to the end. That end offset
    // is also the length the file is cut back to on failure.
    off_t end = ::lseek(recordFile_, 0, SEEK_END);
    if (end < 0) return false;
    if (!writeAll(recordFile_, recordStr_.data(), recordStr_.size()) ||
        ::fsync(recordFile_) != 0) {
        // No half record stays behind; the whole text is tried again with the next write.
        if (::ftruncate(recordFile_, end) != 0) {
            // The file cannot be cut back either; the text stays pending all the same.
        }
        return false;
    }
    recordStr_.clear();
    recordUnits_ = 0;
    return true;
}

void UserBehaviorRequest::newDayIsComing() {
    // The first marker closes the old day and goes into tr_ with the rest of the file through
    // getRecord. The second marker opens the emptied file after the login time and save time
    // restart, so later record times count from the new day.
    writeStartExitToFile(kNewDay);
    getRecord();
    loginTime_ = kit::Date::now();
    lastSaveTime_ = 0;
    writeStartExitToFile(kNewDay);
}

bool UserBehaviorRequest::truncateFileToDeleteExit() {
    if (recordFile_ < 0) return false;
    struct stat st {};
    // A file shorter than a marker cannot end in one.
    if (::fstat(recordFile_, &st) != 0 || st.st_size < static_cast<off_t>(kExitMarkerLength))
        return false;
    off_t start = st.st_size - static_cast<off_t>(kExitMarkerLength);
    char tail[kExitMarkerLength];
    size_t got = 0;
    while (got < kExitMarkerLength) {
        // pread reads the last kExitMarkerLength bytes without moving the file offset that writes
        // rely on.
        ssize_t n = ::pread(recordFile_, tail + got, kExitMarkerLength - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    if (!isExitMarker(std::string_view(tail, kExitMarkerLength))) return false;
    // Cutting at the marker's first byte leaves the file as it was before the exit marker was
    // written.
    return ::ftruncate(recordFile_, start) == 0;
}

bool UserBehaviorRequest::sendUserBehaviorRequest() {
    if (!tr_) return false;
    // The length is counted in UTF-16 units, not bytes.
    size_t length = kit::utf16Length(*tr_);
    if (length < 1 || length >= kMaxUploadLength) return false;
    resetParaForNewRequest();
    queryWithEncryptPara();
    return true;
}

void UserBehaviorRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    // getResultWithXobject expects a FeedbackResult in the result slot; with any other class, the
    // answer stays unparsed.
    setResult(std::make_shared<FeedbackResult>());
}

void UserBehaviorRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    // Records carry what people typed: an "&" among them must not start another parameter.
    requestParameter_ += "&fe=" + fe_ + "&tr=" + FeedbackRequest::withoutParameterBreaks(tr_.value_or(""));
    if (displayMd5_ && !displayMd5_->empty()) {
        const kit::DeviceProfile& device = kit::Application::shared().device();
        char size[64];
        // Screen size in pixels is points times scale; for example, 375 by 667 points at scale 2
        // gives "_750_1334_", and the local time as 14 digits follows it.
        std::snprintf(size, sizeof size, "_%0.0f_%0.0f_", double(device.screenSize.width * device.scale),
                      double(device.screenSize.height * device.scale));
        requestParameter_ += "&display=" + FeedbackRequest::withoutParameterBreaks(*displayMd5_) +
                             size + kit::formatDate(kit::Date::now(), "yyyyMMddHHmmss");
    }
}

void UserBehaviorRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                               const std::vector<uint8_t>& data) {
    // An answer is read only when a map came back with data and the result is a FeedbackResult.
    auto feedback = std::dynamic_pointer_cast<FeedbackResult>(result_);
    if (map && feedback && !data.empty()) feedback->parseResultWithXmap(*map);
}
