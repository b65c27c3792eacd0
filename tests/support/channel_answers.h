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

// A picture of one colour with a lighter band across it, PNG or baseline JPEG.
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

}  // namespace testing_support
