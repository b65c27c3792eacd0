/*
 * Reads coupon record maps and hands out the coupon's pictures from the image cache. Picture
 * addresses are sized for phone or tablet while parsing, so later cache lookups use the sized
 * address as the image name.
 */
#include "channels/records/coupon.h"

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "protocol/images/img_cache.h"

namespace {

struct Size {
    int w, h;
};

// The picture sizes asked for: phone, then tablet.
std::optional<std::string> sized(const std::optional<std::string>& url, Size phone, Size tablet) {
    // The tablet size is chosen when the context reports an iPad; for example, the abstract
    // picture asks for 130 by 130 there and 108 by 108 on a phone.
    const Size size = Context::current().isIpad() ? tablet : phone;
    return AuxiliaryFunc::composeUrl(url, size.w, size.h);
}

std::shared_ptr<kit::Image> cached(const std::optional<std::string>& url) {
    const auto& cache = Context::current().imgCache();
    // No cache or no address gives null without a lookup.
    return cache && url ? cache->getImageWithName(url) : nullptr;
}

}  // namespace

void Coupon::parseCouponWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    ChannelRecord::parseWithXmap(map);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        if (pair.key == 3) {
            // Key 3 is the only integer; the value keeps its low 32 bits, and the continue keeps
            // it out of the string switch.
            if (auto v = xobject_cast<Xint>(pair.xObject)) numOfUsedPeople_ = static_cast<int32_t>(static_cast<uint32_t>(v->value));
            continue;
        }
        // Every other key needs a string; a value of another kind leaves its field unchanged.
        auto text = xobject_cast<Xstring>(pair.xObject);
        if (!text) continue;
        const std::optional<std::string>& value = text->string;
        switch (pair.key) {
            case 0: couponId = value; break;
            case 1: couponDescription = value; break;
            case 2: couponAbstractPicUrl = sized(value, {108, 108}, {130, 130}); break;
            case 4: couponListName = value; break;
            case 5: couponDetailPicUrl = sized(value, {568, 642}, {680, 768}); break;
            case 6: couponDetailInfo = value; break;
            // The code picture address is stored without sizing.
            case 7: twoDimensionCodePicUrl = value; break;
            case 8: supplierLogoUrl = sized(value, {124, 28}, {148, 33}); break;
            case 9: tipPicUrl = sized(value, {106, 106}, {128, 128}); break;
            case 16: supplierComment = value; break;
            default: break;
        }
    }
}

std::string Coupon::getNumOfUsedPeopleStr() const { return std::to_string(numOfUsedPeople_) + "人使用"; }

std::shared_ptr<kit::Image> Coupon::getCouponDetailImage() const {
    if (auto image = cached(couponDetailPicUrl)) return image;
    // An address that is set but not yet cached gives the loading image; a missing or empty
    // address gives null.
    if (couponDetailPicUrl && !couponDetailPicUrl->empty()) return Context::current().image("couponDetailLoadingImage");
    return nullptr;
}

std::shared_ptr<kit::Image> Coupon::getSupplierLogo() const { return cached(supplierLogoUrl); }

std::shared_ptr<kit::Image> Coupon::getTipImage() const { return cached(tipPicUrl); }
