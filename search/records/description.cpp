/*
 * Fills a Description from a place's key-value map by dispatching on each key. Keys 0 to 61 are
 * first looked up in a table of pointers to optional text members. Six keys map to string-list
 * members, keys 1 and 13 are integers, and keys 59 and 60 are arrays of subway records. Because
 * the text and list lookups run first, a key found in either never reaches the later branches. The
 * star image name is built from the score and is then resolved through the current skin.
 */
#include "search/records/description.h"

#include "protocol/auxiliary_func_arrays.h"
#include "context/context.h"
#include "context/skin_config_manage.h"

namespace {

using Text = Description::Text;
using List = Description::List;

// Text fields by key; keys without a text field hold nothing here.
Text Description::* textField(uint8_t key) {
    // Indexed by key. A nullptr entry marks a key handled elsewhere (1, 5, 12, 13, 15, 16, 17, 19,
    // 59, 60) or not handled at all (0). Entry 2 is privateRoomSize and entry 61 is
    // gasStationBrand.
    static Text Description::* const fields[62] = {
        nullptr, nullptr, &Description::privateRoomSize, &Description::numPrivateRoom,
        &Description::product, nullptr, &Description::housePrice, &Description::service,
        &Description::environment, &Description::introduction, &Description::customerCapacity,
        &Description::taste, nullptr, nullptr, &Description::popularity, nullptr, nullptr, nullptr,
        &Description::starLevel, nullptr, &Description::serviceArea, &Description::carPark,
        &Description::discount, &Description::trafficDescription, &Description::filmEvaluate,
        &Description::medicalStandards, &Description::fuWuPingJia, &Description::jiaGePingJia,
        &Description::hospitalAttribute, &Description::hospitalLevel, &Description::hospitalType,
        &Description::Numoffice, &Description::numDoctor, &Description::isMedicalInsurance,
        &Description::advancedEquipment, &Description::receivedHonors,
        &Description::placesEvaluation, &Description::stateAuthentication,
        &Description::bestTourTime, &Description::tourHobby, &Description::artificialScenery,
        &Description::naturalScenery, &Description::officialWeb, &Description::detailInfo,
        &Description::serviceTime, &Description::yingYuanTeSe, &Description::youHuiXinXi,
        &Description::huiYuanZhengCe, &Description::guanYingXiaoGuo, &Description::fuWuPinZhi,
        &Description::tuiJianJingDian, &Description::xiaNeiJingDian, &Description::zhouBianXinXi,
        &Description::gongSiZhuYe, &Description::gongSiLeiXing, &Description::gongSiGuiMo,
        &Description::chanYeJianJie, &Description::teSeZhuanKe, &Description::chanPinPingJia,
        nullptr, nullptr, &Description::gasStationBrand};
    // The bound check keeps keys 62 to 255 from reading past the table.
    return key < 62 ? fields[key] : nullptr;
}

List Description::* listField(uint8_t key) {
    switch (key) {
        case 5: return &Description::cuisines;
        case 12: return &Description::category;
        case 15: return &Description::fenWei;
        case 16: return &Description::recommend;
        case 17: return &Description::recommendFood;
        case 19: return &Description::line;
        default: return nullptr;
    }
}

// Replaces the list only when the array and its element array both exist. Elements that are not
// maps are skipped, so the list can end up shorter than the array. The parse argument is a
// member-function pointer, called on each new record.
template <class Record, class Parse>
void fillRecords(std::vector<std::shared_ptr<Record>>& list, const Xarray* array, Parse parse) {
    if (!array || !array->elementArray) return;
    // Cleared only after the null checks, so a missing array keeps the earlier records instead of
    // emptying them.
    list.clear();
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto record = std::make_shared<Record>();
        (record.get()->*parse)(map.get());
        list.push_back(std::move(record));
    }
}

}  // namespace

void Description::parseDescriptionWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Pairs without a value are dropped before any lookup.
        if (!pair.xObject) continue;
        // The text table is checked first; a key with a table entry is never tried as a list or
        // integer, even when its value is of another kind.
        if (Text Description::* field = textField(pair.key)) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) this->*field = v->string;
        } else if (List Description::* list = listField(pair.key)) {
            if (auto v = xobject_cast<Xarray>(pair.xObject))
                AuxiliaryFunc::parseStringArray(this->*list, v.get());
        } else if (pair.key == 1 || pair.key == 13) {
            auto v = xobject_cast<Xint>(pair.xObject);
            // Key 1 goes to score and key 13 to perCapita, each narrowed to 32 bits.
            if (v) (pair.key == 1 ? score : perCapita) = static_cast<int32_t>(v->value);
        } else if (pair.key == 59) {
            // A value that is not an array casts to null, and fillRecords then returns without
            // touching subwayTimes.
            parseSubwayTimeArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
        } else if (pair.key == 60) {
            parseSubwayExitArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
        }
    }
}

void Description::parseSubwayTimeArrayWithXarray(const Xarray* array) {
    fillRecords(subwayTimes, array, &SubwayTime::parseSubwayTimeWithXmap);
}

void Description::parseSubwayExitArrayWithXarray(const Xarray* array) {
    fillRecords(subwayExits, array, &SubwayExitInfo::parseSubWayExitInfoWithXmap);
}

std::string Description::starImageName() {
    // The cast to unsigned turns a negative score into a very large value, so one comparison
    // catches both ends. For example, -1 and 11 both become 0 and give "hotLevel0Image", while 7
    // gives "hotLevel7Image". The reset is stored, so calling this changes the object.
    if (static_cast<uint32_t>(score) > 10) score = 0;
    return "hotLevel" + std::to_string(score) + "Image";
}

std::shared_ptr<kit::Image> Description::starImage() {
    std::string name = starImageName();
    Context& context = Context::current();
    // Without a skin the result is nullptr.
    return context.skin() ? context.skin()->getImage(name) : nullptr;
}
