#include "tests/support/channel_answers.h"

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"

namespace testing_support {

std::vector<uint8_t> bandedPicture(kit::Color color, kit::Size size, bool jpeg) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.35f});
    bitmap.context().fillRect(
        kit::Rect(size.width * 0.2f, size.height * 0.3f, size.width * 0.6f, size.height * 0.4f));
    auto image = bitmap.image();
    return jpeg ? image->jpegData(0.8f) : image->pngData();
}

namespace {

// A wide logo: the partner's colour with a white bar where its name would be.
std::vector<uint8_t> wideLogo(kit::Color color) {
    kit::ImageContext bitmap({160, 60}, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, 160, 60));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 1});
    bitmap.context().fillRect(kit::Rect(16, 22, 128, 16));
    return bitmap.image()->pngData();
}

}  // namespace

XValue partnerMap(const PartnerSpec& spec) {
    Pairs pairs{{31, XValue::integer(spec.id)},
                {117, XValue::text(spec.name)},
                {115, XValue::text(spec.tips)},
                {119, XValue::integer(spec.fastPurchase ? 1 : 0)},
                {112, XValue::text(spec.tel)}};
    if (spec.orderUrl) pairs.push_back({114, XValue::text(*spec.orderUrl)});
    if (spec.logo) pairs.push_back({116, XValue::bytes(wideLogo(*spec.logo))});
    return XValue::map(std::move(pairs));
}

XValue partnerAnswer(const std::vector<XValue>& partners) {
    return XValue::map(
        {{0, XValue::integer(200)},
         {2, XValue::map({{1, XValue::integer(static_cast<int64_t>(partners.size()))},
                          {2, XValue::array(0x21, partners)}})}});
}

XValue recordAnswer(XValue record) {
    return XValue::map(
        {{0, XValue::integer(200)}, {1, XValue::text("ok")}, {2, std::move(record)}});
}

XValue showingTimes(int count, int day) {
    const char* versions[] = {"3D", "", "iMax3D", "", "DMax"};
    std::vector<XValue> items;
    for (int n = 0; n < count; ++n) {
        const int hour = 10 + n * 13 / 10;
        items.push_back(
            XValue::map({{66, XValue::text(std::to_string(hour) + (n % 2 ? ":30" : ":05"))},
                         {67, XValue::text(versions[n % 5])},
                         {68, XValue::integer((1 << day) | (n == 3 ? 0x100 : 0))}}));
    }
    return maps(std::move(items));
}

XValue cinemaMap(const CinemaSpec& spec) {
    return XValue::map({{32, XValue::text(spec.id)},
                        {40, XValue::text(spec.name)},
                        {41, XValue::text(spec.address)},
                        {42, XValue::text(spec.tel)},
                        {43, XValue::text(spec.distance)},
                        {44, showingTimes(spec.todayShowings, 0)}});
}

XValue dishMap(const DishSpec& spec) {
    Pairs pairs{{1, XValue::integer(spec.id)},
                {4, XValue::text(spec.name)},
                {5, XValue::text(spec.price)},
                {9, XValue::integer(spec.likes)}};
    if (spec.pictureUrl) pairs.push_back({7, XValue::map({{2, XValue::text(*spec.pictureUrl)}})});
    return XValue::map(std::move(pairs));
}

XValue menuAnswer(const std::vector<XValue>& dishes, const std::string& siftsJson) {
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{1, maps(dishes)}, {2, XValue::text(siftsJson)}})}});
}

XValue recommendedDishesAnswer(const std::vector<int64_t>& ids) {
    std::vector<XValue> items;
    for (int64_t id : ids) items.push_back(XValue::map({{1, XValue::integer(id)}}));
    return XValue::map(
        {{0, XValue::integer(200)}, {2, XValue::map({{1, maps(std::move(items))}})}});
}

XValue couponMap(const CouponSpec& spec) {
    return XValue::map({{0, XValue::text(spec.id)},
                        {1, XValue::text(spec.offer)},
                        {2, XValue::text(spec.pictureUrl)},
                        {3, XValue::integer(spec.taken)}});
}

XValue couponListAnswer(int64_t total, const std::vector<XValue>& coupons) {
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{0, XValue::integer(total)}, {1, maps(coupons)}})}});
}

}  // namespace testing_support
