/*
 * Reads one record map into a place or channel result, and picks the result kind from a data type
 * code. A place result is made from the record's subtype unless one is already held, filled from
 * the map, given a Base64 copy of its record bytes once, and marked complete.
 */
#include "search/records/record_op_results.h"

#include <string>

#include "context/data_extensions.h"

void PoiResult::parseResultWithXmap(const Xmap& record, const std::vector<uint8_t>& data) {
    // A place already held is refilled rather than replaced; a null from poiWithSubType leaves the
    // result empty.
    if (!result) result = Poi::poiWithSubType(Poi::getSubtypeWithData(&record));
    if (!result) return;  // a subtype no place class stands for
    result->parsePoiWithXmap(&record);
    // The Base64 copy is set only once, so a later refill keeps the first copy.
    if (!result->base64Data()) {
        // Exactly the bytes of the record map, cut at the end of the answer.
        const std::vector<uint8_t> base64 = getBase64EncodeDataWithRange(
            data, record.dataRange.location, record.dataRange.length);
        result->setBase64Data(std::string(base64.begin(), base64.end()));
    }
    result->setIsNewwest(true);
}

// Any code other than the eight listed yields null, so callers must check before use.
std::shared_ptr<RequestResult> recordOpResultForDataType(int dty) {
    switch (dty) {
        case 1: return std::make_shared<PoiResult>();
        case 2: return std::make_shared<GroupPurchaseOpResult>();
        case 3: return std::make_shared<FilmNewsOpResult>();
        case 4: return std::make_shared<FilmOpResult>();
        case 13: return std::make_shared<ShowOpResult>();
        case 14: return std::make_shared<ExhibitionOpResult>();
        case 16: return std::make_shared<GroupPurchaseShopOpResult>();
        case 22: return std::make_shared<CouponOpResult>();
        default: return nullptr;
    }
}
