// A resumable plain HTTP download of one file into a folder, through a ".tmp" file beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kit {
class HttpTask;
struct HttpResponse;
}  // namespace kit

// The observer of a download: told once per started download how it ended.
class RequestDelegate {
public:
    virtual ~RequestDelegate() = default;
    virtual void requestFinishedWithResult(int result) = 0;
};

// Downloads fileUrl to fileDir/fileName. The bytes go to "<final path>.tmp" first; a later
// download of the same URL resumes behind them with a Range header. Only a complete answer
// becomes the final file; a cut or refused download keeps its temporary file for the next
// attempt. Main thread only; the delegate is not retained, and nothing reaches it after
// cancelRequest() or destruction.
class HttpFileDownlodRequest {
public:
    // Results passed to the delegate.
    static constexpr int kResultFailed = 0;       // connection error, refused answer, not started
    static constexpr int kResultFinished = 1;
    static constexpr int kResultWriteFailed = 2;  // the temporary file could not be written

    // A download that grows past this fails and its temporary file is dropped: the file is
    // read whole afterwards, so it may be no larger than a whole-file read allows. The list
    // that offers a package names no size, so this is also the bound of any one answer, an
    // error page included.
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

    explicit HttpFileDownlodRequest(std::weak_ptr<RequestDelegate> delegate);
    ~HttpFileDownlodRequest();
    HttpFileDownlodRequest(const HttpFileDownlodRequest&) = delete;
    HttpFileDownlodRequest& operator=(const HttpFileDownlodRequest&) = delete;

    void setFileUrl(std::string url) { fileUrl_ = std::move(url); }
    void setFileDir(std::string dir) { fileDir_ = std::move(dir); }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& fileUrl() const { return fileUrl_; }
    const std::string& fileDir() const { return fileDir_; }
    const std::string& fileName() const { return fileName_; }

    // Starts the download (a running one is dropped first). Without a usable URL, folder or
    // plain file name it finishes at once with kResultFailed. When the size of an existing
    // temporary file cannot be read, nothing starts and nothing is reported.
    void sendRequest();
    // Stops the download without a report; the temporary file stays for a resume.
    void cancelRequest();
    void deleteTmpFile();
    bool isLoading() const { return isLoading_; }

    bool tmpFileExist() const;
    std::string getTmpFileFullPath() const;  // "<dir>/<name>.tmp"
    std::string getFileFullPath() const;     // "<dir>/<name>"
    std::optional<uint64_t> getExistTmpFileSize() const;
    // Appends the bytes to the file (created when missing); false when it cannot be written.
    static bool writeToEndOfFile(std::span<const uint8_t> data, const std::string& fileName);

    // A name that stays inside a folder: not empty, not "." or "..", no "/" or "\", no control
    // characters.
    static bool isPlainFileName(std::string_view name);
    // The last path segment of a URL, without its query and fragment.
    static std::string fileNameFromUrl(std::string_view url);

private:
    void receivedData(int status, std::span<const uint8_t> chunk);
    void finishedLoading(const kit::HttpResponse& response);
    void requestFinishedWithResult(int result);
    // Checks a 206 answer: it continues exactly where the temporary file ended.
    bool partialAnswerFits(const kit::HttpResponse& response) const;

    std::weak_ptr<RequestDelegate> delegate_;
    std::shared_ptr<kit::HttpTask> connection_;
    bool isLoading_ = false;
    std::string fileUrl_;
    std::string fileDir_;
    std::string fileName_;

    // The running exchange.
    uint64_t resumeFrom_ = 0;   // bytes already in the temporary file when it started
    uint64_t written_ = 0;      // bytes in the temporary file now
    bool bodyStarted_ = false;  // the answer's first body bytes were handled
};
