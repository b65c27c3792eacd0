// One remote picture of a server answer: its URL, inline bytes and download status.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Xmap;

class Picture {
public:
    // Download states the list screens keep.
    enum DataStatus { NotRequested = 0, Waiting = 1, Loading = 2, Cached = 3, Failed = 4 };

    virtual ~Picture() = default;
    // Key 1 the URL, key 2 inline bytes; with both, the bytes go into the image cache and the
    // picture counts as cached.
    void parsePictureWithXmap(const std::shared_ptr<Xmap>& map);

    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
    const std::optional<std::vector<uint8_t>>& data() const { return data_; }
    void setData(std::optional<std::vector<uint8_t>> data) { data_ = std::move(data); }
    int dataStatus() const { return dataStatus_; }
    // Every set tells the status observers (old, new), also when the value stays.
    void setDataStatus(int status);

    // Screens that wait for a download another screen started watch the status; an owner
    // removes its observers before it goes.
    using StatusObserver = std::function<void(int oldStatus, int newStatus)>;
    void addStatusObserver(const void* owner, StatusObserver observer);
    void removeStatusObserver(const void* owner);
    size_t statusObserverCount() const { return statusObservers_.size(); }

private:
    std::optional<std::string> url_;
    std::optional<std::vector<uint8_t>> data_;
    int dataStatus_ = NotRequested;
    std::vector<std::pair<const void*, StatusObserver>> statusObservers_;
};
