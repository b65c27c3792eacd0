/*
 * Fills a vendor from keys 1 to 4 of its map. Key 1 must hold an integer and the others strings; a
 * value of another kind leaves its field unchanged.
 */
#include "hotel/records/vendor.h"

#include "protocol/xobject.h"

void Vendor::parseVendorWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        // The string cast is made once per pair and shared by keys 2 to 4.
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1:
                if (auto number = xobject_cast<Xint>(pair.xObject)) vendorId = static_cast<int32_t>(number->value);
                break;
            case 2: if (text) vendorName = text->string; break;
            case 3: if (text) servicePhoneNum = text->string; break;
            case 4: if (text) reservePhoneNum = text->string; break;
            default: break;
        }
    }
}
