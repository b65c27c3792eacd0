// The list picture of a hotel: its sized address, download status and image, or the placeholder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/images/picture.h"

namespace kit {
class Image;
}

class HotelListPicture : public Picture {
public:
    // The key of the placeholder: a hotel without a picture address shows this skin image.
    static constexpr const char* kPlaceholderKey = "hotelWithoutPicImage";

    // With an address: that address and status 0; without: the placeholder, shown at once
    // (status 3).
    static std::shared_ptr<HotelListPicture> initWithUrl(const std::optional<std::string>& url);
    // The skin placeholder for the placeholder key, else the cached image of the address, else
    // nothing.
    static std::shared_ptr<kit::Image> getImageWithUrl(const std::optional<std::string>& url);

    std::shared_ptr<kit::Image> image;
};
