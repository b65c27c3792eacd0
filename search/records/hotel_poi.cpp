#include "search/records/hotel_poi.h"

void FangXingTaoCan::parseRoomTaoCanWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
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
            case 9: if (number) canBeOrderNum = static_cast<int32_t>(number->value); break;
            case 16: if (number) needGuarantee = number->value != 0; break;
            case 17: field = &subTitle; break;
            case 18: if (number) vendorId = static_cast<int32_t>(number->value); break;
            case 19: field = &vendorName; break;
            case 20: field = &vendorHotelId; break;
            default: break;
        }
        if (field && text) *field = text->string;
    }
}

void HotelPoi::parseForSubClass(const XkeyValuePair& pair) {
    auto text = xobject_cast<Xstring>(pair.xObject);
    auto number = xobject_cast<Xint>(pair.xObject);
    auto array = xobject_cast<Xarray>(pair.xObject);
    switch (pair.key) {
        case 81: if (text) dataSource = text->string; break;
        case 82: if (number) brandId = std::to_string(number->value); break;
        case 83: if (text) listPicUrl = text->string; break;
        case 84:
            if (array && array->elementArray) {
                for (const auto& element : *array->elementArray) {
                    auto map = xobject_cast<Xmap>(element);
                    if (!map) continue;
                    PoiPicture picture;
                    if (auto name = map->get<Xstring>(1)) picture.picName = name->string;
                    if (auto address = map->get<Xstring>(2)) picture.picUrl = address->string;
                    pictureArray.push_back(std::move(picture));
                }
            }
            break;
        case 85:
            if (array && array->elementArray) {
                fangXingArray.clear();
                for (const auto& element : *array->elementArray) {
                    auto map = xobject_cast<Xmap>(element);
                    if (!map) continue;
                    auto package = std::make_shared<FangXingTaoCan>();
                    package->parseRoomTaoCanWithXmap(*map);
                    fangXingArray.push_back(std::move(package));
                }
                sortFangXingArray();
            }
            break;
        case 87: if (number) canBeOrder = std::to_string(number->value); break;
        case 88: if (text) roomFacilities = text->string; break;
        case 89: if (text) longIntroduce = text->string; break;
        default: break;
    }
}
