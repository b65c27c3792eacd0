// A merchant's coupon (data type 22): the record its list, its detail and a place's dynamic
// data fill.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_record.h"
#include "protocol/xobject.h"

namespace kit {
class Image;
}

class Coupon final : public ChannelRecord {
public:
    // Keys 0 to 9 and 16; picture addresses get the size of the device's screen added. A key
    // sent twice keeps its last value; nothing for a missing map.
    void parseCouponWithXmap(const Xmap* map);
    void parseWithXmap(const Xmap* map) override { parseCouponWithXmap(map); }

    std::optional<std::string> getDescription() const { return couponDescription; }
    // "%d人使用".
    std::string getNumOfUsedPeopleStr() const;
    std::optional<std::string> getCouponListName() const { return couponListName; }
    std::optional<std::string> getCouponDetailInfo() const { return couponDetailInfo; }
    std::optional<std::string> getsupplierComment() const { return supplierComment; }
    // The cached detail picture; while it is still to come, the loading image; else nothing.
    std::shared_ptr<kit::Image> getCouponDetailImage() const;
    std::shared_ptr<kit::Image> getSupplierLogo() const;
    std::shared_ptr<kit::Image> getTipImage() const;

    void setCouponId(std::optional<std::string> id) { couponId = std::move(id); }
    int numOfUsedPeople() const { return numOfUsedPeople_; }

    std::optional<std::string> couponId, couponDescription, couponAbstractPicUrl, couponListName,
        couponDetailPicUrl, couponDetailInfo, twoDimensionCodePicUrl, supplierLogoUrl, tipPicUrl, supplierComment;
    bool isNewest = false;

private:
    int numOfUsedPeople_ = 0;
};
