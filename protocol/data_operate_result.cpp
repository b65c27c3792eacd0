/*
 * Fills result objects from a decoded key/value map by walking its pairs and storing fields by
 * integer key. Unknown keys are skipped. An integer field whose value is not an integer keeps its
 * earlier value, while a text field whose value is not text is set to nothing. With duplicate keys
 * the last pair read wins. Read and create results pass keys outside their common ones to virtual
 * hooks that subclasses override; update and survey results read every key themselves.
 */
#include "protocol/data_operate_result.h"

namespace {

std::optional<std::string> text(const std::shared_ptr<Xobject>& value) {
    auto s = xobject_cast<Xstring>(value);
    if (!s) return std::nullopt;
    return s->string;
}

}  // namespace

std::optional<int> responseCodeValue(const std::shared_ptr<Xobject>& value) {
    auto code = xobject_cast<Xint>(value);
    if (!code) return std::nullopt;
    // Only the low 32 bits are kept, read as signed: a value of 4294967295 gives -1, and
    // 4294967296 gives 0.
    return static_cast<int>(static_cast<uint32_t>(code->value));
}

void RetrieveDataOpResult::parseRetrieveDataOpResultWithXmap(const Xmap& map,
                                                             const std::vector<uint8_t>& data) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 0:
                // A non-integer code leaves responseCode at its default 0 or at an earlier pair's
                // value.
                if (auto code = responseCodeValue(pair.xObject)) responseCode = *code;
                break;
            case 1: responseDes = text(pair.xObject); break;
            case 2:
                // The whole answer's bytes go along with the record map, not just the record's own
                // bytes.
                if (auto record = xobject_cast<Xmap>(pair.xObject)) parseResultWithXmap(*record, data);
                break;
            default: break;
        }
    }
}

// The base reads nothing from the record, so a plain RetrieveDataOpResult keeps only the code and
// description.
void RetrieveDataOpResult::parseResultWithXmap(const Xmap&, const std::vector<uint8_t>&) {}

void UserSurveyOpResult::parseRetrieveDataOpResultWithXmap(const Xmap& map,
                                                           const std::vector<uint8_t>&) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 0:
                if (auto code = responseCodeValue(pair.xObject)) responseCode = *code;
                break;
            case 1: responseDes = text(pair.xObject); break;
            case 3:
                // Same 32-bit rule as the code, so 1 and 4294967297 both give 1.
                if (auto value = responseCodeValue(pair.xObject)) hasSubmitted = *value;
                break;
            case 4: url = text(pair.xObject); break;
            default: break;
        }
    }
}

void CreateDataOpResult::parseCreateDataOpResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        if (pair.key == 0) {
            if (auto code = responseCodeValue(pair.xObject)) responseCode = *code;
        } else if (pair.key == 1) {
            responseDes = text(pair.xObject);
        } else {
            // Every key other than 0 and 1 reaches the hook, including key 2, which
            // CreateOrderResult reads.
            parseCreateDataOpResultWithXkeyValuePair(pair);
        }
    }
}

void CreateDataOpResult::parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair&) {}

void CreateRuzaRaduResult::parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair& pair) {
    switch (pair.key) {
        case 3: timeStamp = text(pair.xObject); break;
        case 4: ruzaRaduUid = text(pair.xObject); break;
        case 5:
            // Unlike the response code, the count keeps the integer's full value without narrowing
            // to 32 bits.
            if (auto count = xobject_cast<Xint>(pair.xObject)) zanNum = count->value;
            break;
        default: break;
    }
}

void CreateOrderResult::parseCreateDataOpResultWithXkeyValuePair(const XkeyValuePair& pair) {
    if (pair.key == 2) url = text(pair.xObject);
}

void UpdateDataOpResult::parseUpdateDataOpResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 0:
                if (auto code = responseCodeValue(pair.xObject)) responseCode = *code;
                break;
            case 1: responseDes = text(pair.xObject); break;
            // Key 2 is not read here.
            case 3: timeStamp = text(pair.xObject); break;
            default: break;
        }
    }
}
