#include "mapdata/requests/http_file_downlod_request.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "kit/net/http_client.h"

HttpFileDownlodRequest::HttpFileDownlodRequest(std::weak_ptr<RequestDelegate> delegate)
    : delegate_(std::move(delegate)) {}

HttpFileDownlodRequest::~HttpFileDownlodRequest() {
    if (connection_) connection_->cancel();
}

bool HttpFileDownlodRequest::isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string HttpFileDownlodRequest::fileNameFromUrl(std::string_view url) {
    // The query and fragment are no part of the name: a name carrying them would change with
    // every signed link and the partial download could never be resumed.
    url = url.substr(0, url.find_first_of("?#"));
    const size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string HttpFileDownlodRequest::getFileFullPath() const { return fileDir_ + "/" + fileName_; }

std::string HttpFileDownlodRequest::getTmpFileFullPath() const { return getFileFullPath() + ".tmp"; }

bool HttpFileDownlodRequest::tmpFileExist() const {
    struct stat st;
    return ::lstat(getTmpFileFullPath().c_str(), &st) == 0;
}

std::optional<uint64_t> HttpFileDownlodRequest::getExistTmpFileSize() const {
    struct stat st;
    if (::stat(getTmpFileFullPath().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

void HttpFileDownlodRequest::deleteTmpFile() {
    std::error_code ec;
    std::filesystem::remove(getTmpFileFullPath(), ec);
}

bool HttpFileDownlodRequest::writeToEndOfFile(std::span<const uint8_t> data,
                                              const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "ab+");
    if (!f) return false;
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && written;
}

void HttpFileDownlodRequest::sendRequest() {
    if (connection_) connection_->cancel();
    connection_.reset();
    isLoading_ = false;
    if (fileUrl_.empty() || fileDir_.empty() || !isPlainFileName(fileName_)) {
        requestFinishedWithResult(kResultFailed);
        return;
    }

    kit::HttpRequest request;
    request.url = fileUrl_;
    // Bytes not written (an error page) count too: a peer that never stops is cut off here.
    request.maxBodyBytes = kMaxFileBytes;
    resumeFrom_ = 0;
    const std::string tmp = getTmpFileFullPath();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(tmp, ec)) &&
        !std::filesystem::is_directory(tmp, ec)) {
        auto size = getExistTmpFileSize();
        if (!size) return;
        resumeFrom_ = *size;
        request.headers.emplace_back("Range", "bytes=" + std::to_string(resumeFrom_) + "-");
    }
    written_ = resumeFrom_;
    bodyStarted_ = false;

    kit::HttpTask::Callbacks callbacks;
    // The task never outlives this request, and a cancelled task calls nothing.
    callbacks.data = [this](int status, const std::vector<uint8_t>& chunk) {
        receivedData(status, chunk);
    };
    callbacks.finished = [this](const kit::HttpResponse& response) { finishedLoading(response); };
    callbacks.failed = [this](const kit::HttpError& error, int status) {
        // A package past the bound is none worth resuming; an endless error page wrote
        // nothing, so the bytes kept from before stay.
        if (error.kind == kit::HttpError::Kind::TooLarge && (status == 200 || status == 206))
            deleteTmpFile();
        requestFinishedWithResult(kResultFailed);
    };
    isLoading_ = true;
    connection_ = kit::HttpClient::shared().start(std::move(request), std::move(callbacks));
    if (!connection_) requestFinishedWithResult(kResultFailed);
}

void HttpFileDownlodRequest::cancelRequest() {
    if (connection_) connection_->cancel();
    connection_.reset();
    isLoading_ = false;
}

void HttpFileDownlodRequest::receivedData(int status, std::span<const uint8_t> chunk) {
    // An error page is no part of the file, and a server that ignored the Range header sends
    // the whole file again, which must not land behind the bytes already there.
    if (status != 200 && status != 206) return;
    const std::string tmp = getTmpFileFullPath();
    if (!bodyStarted_) {
        bodyStarted_ = true;
        if (status == 200 && resumeFrom_ > 0) {
            std::FILE* f = std::fopen(tmp.c_str(), "wb");
            if (f) std::fclose(f);
            written_ = 0;
        }
    }
    if (chunk.size() > kMaxFileBytes - std::min(kMaxFileBytes, written_)) {
        connection_->cancel();
        deleteTmpFile();
        requestFinishedWithResult(kResultFailed);
        return;
    }
    if (!writeToEndOfFile(chunk, tmp)) {
        connection_->cancel();
        requestFinishedWithResult(kResultWriteFailed);
        return;
    }
    written_ += chunk.size();
}

bool HttpFileDownlodRequest::partialAnswerFits(const kit::HttpResponse& response) const {
    // "bytes <first>-<last>/<total or *>"
    auto range = response.header("Content-Range");
    if (!range) return false;
    std::string_view text = *range;
    if (text.rfind("bytes ", 0) != 0) return false;
    text.remove_prefix(6);
    uint64_t first = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), first);
    if (ec != std::errc() || first != resumeFrom_) return false;
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    std::string_view total = text.substr(slash + 1);
    if (total == "*") return true;
    uint64_t size = 0;
    auto [totalEnd, totalEc] = std::from_chars(total.data(), total.data() + total.size(), size);
    return totalEc == std::errc() && size == written_;
}

void HttpFileDownlodRequest::finishedLoading(const kit::HttpResponse& response) {
    if (response.status == 200) {
        if (!bodyStarted_) {
            // An empty file: nothing came to truncate or create the temporary file.
            std::FILE* f = std::fopen(getTmpFileFullPath().c_str(), "wb");
            if (!f) {
                requestFinishedWithResult(kResultWriteFailed);
                return;
            }
            std::fclose(f);
        }
        requestFinishedWithResult(kResultFinished);
    } else if (response.status == 206 && bodyStarted_ && partialAnswerFits(response)) {
        requestFinishedWithResult(kResultFinished);
    } else {
        // A range the server cannot continue means the temporary file is no prefix of the file
        // it has now; other errors leave it for a later resume.
        if (response.status == 206 || response.status == 416) deleteTmpFile();
        requestFinishedWithResult(kResultFailed);
    }
}

void HttpFileDownlodRequest::requestFinishedWithResult(int result) {
    isLoading_ = false;
    const std::string finalPath = getFileFullPath();
    if (isPlainFileName(fileName_) && !fileDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove(finalPath, ec);
        if (result == kResultFinished &&
            std::rename(getTmpFileFullPath().c_str(), finalPath.c_str()) != 0)
            result = kResultWriteFailed;
    }
    if (auto delegate = delegate_.lock()) delegate->requestFinishedWithResult(result);
}
