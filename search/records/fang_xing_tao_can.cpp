/*
 * Parses one hotel room package from a key-value map. For most keys the switch only chooses the
 * target member, and the single assignment after it writes the string. A text key whose value is
 * not a string therefore leaves its member unchanged. Keys 9, 16 and 18 are integers and are
 * handled inside the switch.
 */
#include "search/records/fang_xing_tao_can.h"

#include "protocol/xobject.h"

void FangXingTaoCan::parseRoomTaoCanWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        std::optional<std::string>* field = nullptr;
        switch (pair.key) {
            case 0: field = &fangXingId; break;
            case 1: field = &taoCanId; break;
            case 2: field = &mingCheng; break;
            case 3: field = &louCeng; break;
            case 4: field = &chuangXing; break;
            case 5: field = &mianJi; break;
            case 6: field = &daiKuan; break;
            case 7: field = &zaoCan; break;
            case 8: field = &jiaGe; break;
            // Going through uint32_t keeps the low 32 bits before they are read as signed.
            case 9: if (number) canBeOrderNum = static_cast<int32_t>(static_cast<uint32_t>(number->value)); break;
            // Any non-zero value counts as true.
            case 16: if (number) needGuarantee = number->value != 0; break;
            case 17: field = &subTitle; break;
            case 18: if (number) vendorId = static_cast<int32_t>(static_cast<uint32_t>(number->value)); break;
            case 19: field = &vendorName; break;
            case 20: field = &vendorHotelId; break;
            default: break;
        }
        // Both a text key and a string value are needed; integer keys leave field null, so they
        // never reach this line.
        if (field && text) *field = text->string;
    }
}
