// Pictures of the group-purchase channel that its screens share.
#pragma once

#include <cstdint>
#include <memory>

namespace kit {
class Image;
}

class GroupPurchaseViewHelper {
public:
    // The partner's decoded logo at scale 2, else the skin's "corp<n>Image"; null below 1.
    static std::shared_ptr<kit::Image> getGroupPurchaseTriImage(int64_t corpId);
};
