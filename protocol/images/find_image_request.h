// Downloads one image by its URL, keeps it in the image cache and hands the bytes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HttpConnection;

class FindImageRequest : public std::enable_shared_from_this<FindImageRequest> {
public:
    static constexpr double kTimeOutSeconds = 30;
    // The longest picture taken: the servers' pictures are JPEGs of a few hundred KB.
    static constexpr size_t kMaxPictureBytes = size_t{8} << 20;
    // The bytes, or nothing when the download failed. The bytes are the request's own buffer,
    // emptied by the next send: use or copy them at once.
    using FinishedAction =
        std::function<void(FindImageRequest&, const std::optional<std::vector<uint8_t>>&)>;

    // The delegate is not retained: the action runs, and a download is cached, only while it
    // lives.
    static std::shared_ptr<FindImageRequest> initWithDelegate(std::weak_ptr<void> delegate,
                                                              FinishedAction finishedRequestAction);
    // A released request never calls back: the connection goes with it.
    ~FindImageRequest();

    void setRequestUrl(const std::string& url) { requestUrl_ = url; }
    const std::string& requestUrl() const { return requestUrl_; }
    // GET of the URL; a download still running is dropped first, with no outcome.
    void sendRequest();
    // Drops the running download; the delegate hears nothing.
    void cancelRequest();
    bool isLoading() const { return isLoading_; }

private:
    FindImageRequest() = default;
    void finishedData(HttpConnection& connection, const std::vector<uint8_t>& body);
    void requestFailed(HttpConnection& connection);
    void didReceiveData(HttpConnection& connection, const std::vector<uint8_t>& chunk);

    std::weak_ptr<void> delegate_;
    FinishedAction finishedRequestAction_;
    std::string requestUrl_;
    std::vector<uint8_t> serverData_;
    bool isLoading_ = false;
    std::unique_ptr<HttpConnection> httpConnection_;
};
