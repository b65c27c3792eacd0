/*
 * Parses notice answers. NoticeResult reads the code, the description and the info map, then turns
 * each map of the notice array into a Notice. Only type-0 notices with a title, description or
 * banner are kept. Each Notice also carries a dataReceived flag and a list of weakly owned
 * observers, which setDataReceived prunes and then notifies.
 */
#include "protocol/notice_result.h"

#include <algorithm>

#include "context/context.h"

namespace {

// Non-string values and strings without text both read as empty, and the parser treats empty as
// absent.
std::string textOf(const std::shared_ptr<Xobject>& value) {
    auto s = xobject_cast<Xstring>(value);
    return s ? s->string.value_or("") : std::string();
}

}  // namespace

std::optional<std::string> Notice::bannerUrl(const std::string& url, bool tablet) {
    size_t dot = url.rfind('.');
    if (url.empty() || dot == std::string::npos) return std::nullopt;
    return url.substr(0, dot) + (tablet ? "_1536_140" : "_640_140") + url.substr(dot);
}

void Notice::setDataReceived(bool received) {
    const bool old = dataReceived_;
    dataReceived_ = received;
    // Expired registrations are dropped first, so the list shrinks as owners go even when nobody
    // removes them.
    std::erase_if(observers_, [](const Registration& r) { return r.owner.expired(); });
    // A copy: an observer removes its registration (or adds one) while it is told.
    auto registrations = observers_;
    for (const auto& r : registrations) {
        auto owner = r.owner.lock();  // kept alive while it is told
        if (owner && r.observer) r.observer(*this, old, received);
    }
}

void Notice::addDataReceivedObserver(std::weak_ptr<void> owner, DataReceivedObserver observer) {
    // The owner's address is captured now as the key for later removal; an owner that is already
    // gone is not registered.
    const void* key = owner.lock().get();
    if (!key) return;
    observers_.push_back({std::move(owner), key, std::move(observer)});
}

bool Notice::removeDataReceivedObserver(const void* owner) {
    // Only the first live match is removed, so an owner registered twice must remove twice; an
    // expired registration at the same address is not matched.
    auto it = std::find_if(observers_.begin(), observers_.end(), [owner](const Registration& r) { return r.key == owner && !r.owner.expired(); });
    if (it == observers_.end()) return false;
    observers_.erase(it);
    return true;
}

size_t Notice::dataReceivedObserverCount(const void* owner) const {
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(), [owner](const Registration& r) {
        // A null owner counts every live registration.
        return !r.owner.expired() && (!owner || r.key == owner);
    }));
}

void Notice::parseNoticeWithXmap(const Xmap& map) {
    // The context's isIpad() equal to 1 selects the tablet banner.
    parseNoticeWithXmap(map, Context::current().isIpad() == 1);
}

void Notice::parseNoticeWithXmap(const Xmap& map, bool tablet) {
    // Only displayMode restarts, so a reused Notice keeps its old values for keys the new map
    // lacks.
    displayMode = 0;
    if (!map.xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xint>(pair.xObject)) noticeId = v->value;
                break;
            case 2:
                if (auto v = xobject_cast<Xint>(pair.xObject)) type = static_cast<int>(v->value);
                break;
            // The bits are set, not added: a key sent twice must not turn into another bit.
            case 3:
                title = textOf(pair.xObject);
                if (!title.empty()) displayMode |= kHasTitle;
                break;
            case 4:
                description = textOf(pair.xObject);
                if (!description.empty()) displayMode |= kHasDescription;
                break;
            case 5:
                // An empty or dotless picture URL sets neither imageUrl nor the image bit.
                if (auto url = bannerUrl(textOf(pair.xObject), tablet)) {
                    imageUrl = *url;
                    displayMode |= kHasImage;
                }
                break;
            case 6: webUrl = textOf(pair.xObject); break;
            case 7: webTitle = textOf(pair.xObject); break;
            default: break;
        }
    }
}

void NoticeResult::parseResultWithXmap(const Xmap& map, const std::vector<uint8_t>&) {
    // Each field is set only when its key holds the right type.
    if (auto code = map.get<Xint>(0)) responseCode = static_cast<int32_t>(code->value);
    if (auto des = map.get<Xstring>(1)) responseDes = des->string;
    if (auto info = map.get<Xmap>(2)) parseNoticeInfoWithXmap(*info);
}

void NoticeResult::parseNoticeInfoWithXmap(const Xmap& map) {
    if (auto total = map.get<Xint>(1)) totalNum = total->value;
    if (auto text = map.get<Xstring>(3)) info = text->string;
    if (auto notices = map.get<Xarray>(2)) parseNoticeWithXarray(*notices);
}

void NoticeResult::parseNoticeWithXarray(const Xarray& array) {
    // The list is cleared before any element is checked, so an array with no elements empties it.
    noticeArray.clear();
    if (!array.elementArray) return;
    for (const auto& element : *array.elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto notice = std::make_shared<Notice>();
        notice->parseNoticeWithXmap(*map);
        // E.g. a type-0 notice with only a web URL has displayMode 0 and is dropped, as is any
        // notice of another type.
        if (notice->type == 0 && notice->displayMode > 0) noticeArray.push_back(notice);
    }
}
