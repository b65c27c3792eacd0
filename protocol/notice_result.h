// The notice server's announcements: one `Notice` each, gathered in a `NoticeResult`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/base_request.h"
#include "protocol/xobject.h"

class Notice {
public:
    // What a notice has, as bits of `displayMode`.
    static constexpr int kHasTitle = 1;
    static constexpr int kHasDescription = 2;
    static constexpr int kHasImage = 4;

    // Reads the pairs in order; the picture URL is adapted to the device (a tablet's banner is
    // wider). The one-argument form asks the context whether this is a tablet.
    void parseNoticeWithXmap(const Xmap& map, bool tablet);
    void parseNoticeWithXmap(const Xmap& map);

    // "…/banner.png" → "…/banner_640_140.png" (phone) or "…/banner_1536_140.png" (tablet);
    // nothing for an empty text or one without a ".".
    static std::optional<std::string> bannerUrl(const std::string& url, bool tablet);

    int64_t noticeId = 0;
    int type = 0;
    std::string title;
    std::string description;
    std::string imageUrl;
    std::string webUrl;
    std::string webTitle;
    int displayMode = 0;

    // Whether the notice's picture has reached the image cache. Every set tells each
    // registration once (old, new), also when the value stays.
    bool dataReceived() const { return dataReceived_; }
    void setDataReceived(bool received);

    // Watchers of dataReceived. A registration holds its owner weakly: it ends when the owner
    // or the notice goes, so a replaced notice list leaves nothing behind. An owner may
    // register more than once; each registration is told and removed on its own.
    using DataReceivedObserver = std::function<void(Notice& notice, bool oldValue, bool newValue)>;
    void addDataReceivedObserver(std::weak_ptr<void> owner, DataReceivedObserver observer);
    // Removes one registration of the owner; false when it has none.
    bool removeDataReceivedObserver(const void* owner);
    // Registrations whose owner still lives (of one owner, or of all).
    size_t dataReceivedObserverCount(const void* owner = nullptr) const;

private:
    struct Registration {
        std::weak_ptr<void> owner;
        const void* key = nullptr;
        DataReceivedObserver observer;
    };
    bool dataReceived_ = false;
    std::vector<Registration> observers_;
};

class NoticeResult : public RequestResult {
public:
    void parseResultWithXmap(const Xmap& map, const std::vector<uint8_t>& data);
    void parseNoticeInfoWithXmap(const Xmap& info);
    // Keeps the notices of type 0 that have something to show.
    void parseNoticeWithXarray(const Xarray& array);

    int responseCode = 0;
    std::optional<std::string> responseDes;
    int64_t totalNum = 0;
    std::vector<std::shared_ptr<Notice>> noticeArray;
    std::optional<std::string> info;
};
