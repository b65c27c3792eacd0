/*
 * Fills a picture from an answer map and notifies status observers. When both URL and inline bytes
 * arrive, parsing marks the picture cached and writes the bytes into the image cache. Observers
 * are keyed by an owner pointer, so an owner removes all its entries at once.
 */
#include "protocol/images/picture.h"

#include "context/context.h"
#include "protocol/xobject.h"
#include "protocol/images/img_cache.h"

void Picture::parsePictureWithXmap(const std::shared_ptr<Xmap>& map) {
    if (!map || !map->xkeyValuePairArray) return;
    // A later pair with the same key overwrites an earlier one; other keys and pairs of the wrong
    // type are skipped.
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        if (pair.key == 2) {
            if (auto bytes = xobject_cast<XbinaryData>(pair.xObject); bytes && bytes->binaryData)
                data_ = bytes->binaryData;
        } else if (pair.key == 1) {
            if (auto text = xobject_cast<Xstring>(pair.xObject); text && text->string) url_ = text->string;
        }
    }
    if (url_ && data_) {
        // Set directly, not through setDataStatus, so observers are not told of this change.
        dataStatus_ = Cached;
        if (const auto& cache = Context::current().imgCache())
            cache->writeToFileWithName(url_, data_);
    }
}

void Picture::setDataStatus(int status) {
    const int old = dataStatus_;
    dataStatus_ = status;
    // A copy: an observer may remove itself (or others) while it is told.
    auto observers = statusObservers_;
    for (const auto& [owner, observer] : observers)
        if (observer) observer(old, status);
}

void Picture::addStatusObserver(const void* owner, StatusObserver observer) {
    statusObservers_.emplace_back(owner, std::move(observer));
}

void Picture::removeStatusObserver(const void* owner) {
    // Removes every entry of that owner, however many were added.
    std::erase_if(statusObservers_, [owner](const auto& entry) { return entry.first == owner; });
}
