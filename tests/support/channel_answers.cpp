#include "tests/support/channel_answers.h"

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"

namespace testing_support {

std::vector<uint8_t> bandedPicture(kit::Color color, kit::Size size, bool jpeg) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.6f});
    bitmap.context().fillRect(kit::Rect(size.width / 10, size.height * 0.4, size.width * 0.8, size.height * 0.2));
    auto image = bitmap.image();
    return jpeg ? image->jpegData(0.8f) : image->pngData();
}

XValue partnerMap(const PartnerSpec& spec) {
    Pairs pairs{{31, XValue::integer(spec.id)}, {117, XValue::text(spec.name)}, {115, XValue::text(spec.tips)},
                {119, XValue::integer(spec.fastPurchase ? 1 : 0)}, {112, XValue::text(spec.tel)}};
    if (spec.orderUrl) pairs.push_back({114, XValue::text(*spec.orderUrl)});
    if (spec.logo) pairs.push_back({116, XValue::bytes(bandedPicture(*spec.logo, {160, 60}))});
    return XValue::map(std::move(pairs));
}

XValue partnerAnswer(const std::vector<XValue>& partners) {
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{1, XValue::integer(static_cast<int64_t>(partners.size()))},
                                         {2, XValue::array(0x21, partners)}})}});
}

XValue recordAnswer(XValue record) {
    return XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}, {2, std::move(record)}});
}

}  // namespace testing_support
