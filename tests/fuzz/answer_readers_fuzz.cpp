// Feeds arbitrary bytes, decoded as an answer value, to the readers of record-operation answers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/data_operate_result.h"
#include "protocol/decode_xobject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // Anything that does not cast to a map ends the run with zero, so only map-shaped answers
    // reach the readers.
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    if (!map) return 0;
    RetrieveDataOpResult retrieved;
    // All five readers see the same map in turn; the two retrieve readers also take the raw bytes,
    // while the create and update readers take the map alone.
    retrieved.parseRetrieveDataOpResultWithXmap(*map, bytes);
    UserSurveyOpResult survey;
    survey.parseRetrieveDataOpResultWithXmap(*map, bytes);
    CreateRuzaRaduResult review;
    review.parseCreateDataOpResultWithXmap(*map);
    CreateOrderResult order;
    order.parseCreateDataOpResultWithXmap(*map);
    UpdateDataOpResult updated;
    updated.parseUpdateDataOpResultWithXmap(*map);
    return 0;
}
