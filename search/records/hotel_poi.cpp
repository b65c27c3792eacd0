#include "search/records/hotel_poi.h"

#include "context/auxiliary_func.h"
#include "context/context.h"

void HotelPoi::parseForSubClass(const XkeyValuePair& pair) {
    auto text = xobject_cast<Xstring>(pair.xObject);
    auto number = xobject_cast<Xint>(pair.xObject);
    auto array = xobject_cast<Xarray>(pair.xObject);
    switch (pair.key) {
        case 81: if (text) dataSource = text->string; break;
        case 82: if (number) brandId = std::to_string(number->value); break;
        case 83:
            if (text) {
                listPicUrl = text->string;
                createHotelListPicture(listPicUrl);
            }
            break;
        case 84:
            if (array && array->elementArray) {
                // An answer that carries the pictures again replaces them rather than doubling them.
                pictureArray.clear();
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
                if (!fangXingArray) fangXingArray.emplace();
                fangXingArray->clear();
                for (const auto& element : *array->elementArray) {
                    auto map = xobject_cast<Xmap>(element);
                    if (!map) continue;
                    auto package = std::make_shared<FangXingTaoCan>();
                    package->parseRoomTaoCanWithXmap(map.get());
                    fangXingArray->push_back(std::move(package));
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

void HotelPoi::sortFangXingArray() { sortedFangXingArray = fangXingArray; }

void HotelPoi::createHotelListPicture(const std::optional<std::string>& url) {
    if (!url) {
        listPicture = HotelListPicture::initWithUrl(std::nullopt);
        return;
    }
    const int side = Context::current().isIpad() ? 180 : 112;
    listPicture = HotelListPicture::initWithUrl(AuxiliaryFunc::composeUrl(url, side, side));
}

std::shared_ptr<FangXingTaoCan> HotelPoi::fangXingAt(size_t index) const {
    if (!sortedFangXingArray || index >= sortedFangXingArray->size()) return nullptr;
    return (*sortedFangXingArray)[index];
}
