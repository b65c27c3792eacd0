// Answers of the local-life channels shared by the sample servers and the screen tour: small
// generated pictures as the picture host sends them, partner records, and a deal's full record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/xobject_writer.h"

namespace testing_support {

// A picture of one colour with a lighter box in its middle, PNG or baseline JPEG.
std::vector<uint8_t> bandedPicture(kit::Color color, kit::Size size, bool jpeg = false);

// A group-purchase partner's record: id, name, order-entry caption, fast purchase, telephone,
// with its order address and a wide logo of the colour when given.
struct PartnerSpec {
    int64_t id = 1;
    std::string name, tips, tel;
    bool fastPurchase = false;
    std::optional<std::string> orderUrl;
    std::optional<kit::Color> logo;
};
XValue partnerMap(const PartnerSpec& spec);
// The partner answer: code 200 and the partners in order.
XValue partnerAnswer(const std::vector<XValue>& partners);

// A 200 answer around one record (the retrieve and create answers of the data operations).
XValue recordAnswer(XValue record);

// Show times of a cinema: `count` showings on the day numbered `day` (0 today), with their
// versions (3D, iMax3D …); the fourth is also on the next day.
XValue showingTimes(int count, int day);
// A cinema of a film: its record id "news<n>", name, address, telephones and distance.
struct CinemaSpec {
    std::string id, name, address, tel, distance;
    int todayShowings = 3;
};
XValue cinemaMap(const CinemaSpec& spec);

// A dish of a place's menu; without a picture address the dish has no picture yet.
struct DishSpec {
    int64_t id = 100;
    std::string name, price;
    int64_t likes = 0;
    std::optional<std::string> pictureUrl;
};
XValue dishMap(const DishSpec& spec);
// The whole menu: the dishes and the sifts with their classifications (JSON text).
XValue menuAnswer(const std::vector<XValue>& dishes, const std::string& siftsJson);
// The recommended dishes, by id.
XValue recommendedDishesAnswer(const std::vector<int64_t>& ids);

// A coupon of a place in its list: id, offer, picture address and how often it was taken.
struct CouponSpec {
    std::string id, offer, pictureUrl;
    int64_t taken = 0;
};
XValue couponMap(const CouponSpec& spec);
XValue couponListAnswer(int64_t total, const std::vector<XValue>& coupons);

}  // namespace testing_support
