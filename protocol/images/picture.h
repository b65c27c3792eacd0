// One remote picture of a server answer: its URL, inline bytes and download status.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
    void setDataStatus(int status) { dataStatus_ = status; }

private:
    std::optional<std::string> url_;
    std::optional<std::vector<uint8_t>> data_;
    int dataStatus_ = NotRequested;
};
