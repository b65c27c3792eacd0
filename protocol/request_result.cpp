/*
 * Reads the two head pairs that every answer map shares into the caller's fields.
 */
#include "protocol/request_result.h"

#include "protocol/xobject.h"

bool readResponseHead(const XkeyValuePair& pair, int& responseCode, std::optional<std::string>& responseDes) {
    if (pair.key == 0) {
        if (auto number = xobject_cast<Xint>(pair.xObject)) responseCode = static_cast<int>(number->value);
        // Key 0 or 1 reports true even when its value is of another kind, so the caller does not
        // read that pair again.
        return true;
    }
    if (pair.key == 1) {
        if (auto text = xobject_cast<Xstring>(pair.xObject)) responseDes = text->string;
        return true;
    }
    return false;
}
