/*
 * Creates hotel list pictures and resolves their images. A picture without a URL gets the
 * placeholder image at once and is marked cached, while one with a URL only stores it. The
 * placeholder key also works as a URL that maps to the placeholder.
 */
#include "search/records/hotel_list_picture.h"

#include "context/context.h"
#include "protocol/images/img_cache.h"

std::shared_ptr<HotelListPicture> HotelListPicture::initWithUrl(const std::optional<std::string>& url) {
    auto picture = std::make_shared<HotelListPicture>();
    if (url) {
        picture->setUrl(url);
        return picture;
    }
    picture->image = Context::current().image(kPlaceholderKey);
    picture->setDataStatus(Cached);
    return picture;
}

std::shared_ptr<kit::Image> HotelListPicture::getImageWithUrl(const std::optional<std::string>& url) {
    if (!url) return nullptr;
    if (*url == kPlaceholderKey) return Context::current().image(kPlaceholderKey);
    const auto& cache = Context::current().imgCache();
    // Without an image cache the result is nullptr.
    return cache ? cache->getImageWithName(url) : nullptr;
}
