#include "protocol/record_op_results.h"

#include <string>

#include "context/data_extensions.h"

void PoiResult::parseResultWithXmap(const Xmap& record, const std::vector<uint8_t>& data) {
    if (!result) result = Poi::poiWithSubType(Poi::getSubtypeWithData(&record));
    if (!result) return;  // a subtype no place class stands for
    result->parsePoiWithXmap(&record);
    if (!result->base64Data()) {
        // Exactly the bytes of the record map, cut at the end of the answer.
        const std::vector<uint8_t> base64 = getBase64EncodeDataWithRange(
            data, record.dataRange.location, record.dataRange.length);
        result->setBase64Data(std::string(base64.begin(), base64.end()));
    }
    result->setIsNewwest(true);
}
