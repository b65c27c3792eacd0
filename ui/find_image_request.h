// Downloads one image by its URL, keeps it in the image cache and hands the bytes back.
#pragma once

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
    // The bytes, or nothing when the download failed.
    using FinishedAction =
        std::function<void(FindImageRequest&, const std::optional<std::vector<uint8_t>>&)>;

    // The delegate is not retained: the action runs only while it lives.
    static std::shared_ptr<FindImageRequest> initWithDelegate(std::weak_ptr<void> delegate,
                                                              FinishedAction finishedRequestAction);
    ~FindImageRequest();

    void setRequestUrl(const std::string& url) { requestUrl_ = url; }
    const std::string& requestUrl() const { return requestUrl_; }
    // GET of the URL; a running download is dropped first.
    void sendRequest();

private:
    FindImageRequest() = default;
    void finished(HttpConnection& connection, const std::vector<uint8_t>& body);
    void failed(HttpConnection& connection);
    void report(const std::optional<std::vector<uint8_t>>& bytes);

    std::weak_ptr<void> delegate_;
    FinishedAction action_;
    std::string requestUrl_;
    std::unique_ptr<HttpConnection> connection_;
};
