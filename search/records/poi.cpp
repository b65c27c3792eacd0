#include "search/records/poi.h"

#include "account/records/ruza_radu.h"
#include "account/records/user_info.h"
#include "context/context.h"
#include "channels/records/channel_records.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/hotel_poi.h"
#include "search/records/description.h"

namespace {

std::optional<std::string> joined(const std::vector<std::string>& list) {
    if (list.empty()) return std::nullopt;
    std::string out;
    for (const std::string& item : list) {
        if (!out.empty()) out += ",";
        out += item;
    }
    return out;
}

float degrees(int64_t value) { return static_cast<float>(static_cast<double>(value) / 100000.0); }

bool isLoggedIn() {
    Context& context = Context::current();
    return context.userInfo() && context.userInfo()->isLoggedIn();
}

}  // namespace

Poi::Poi() = default;
Poi::~Poi() = default;

int Poi::getSubtypeWithData(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return 0;
    auto subtype = map->get<Xint>(0);
    return subtype ? static_cast<int>(subtype->value) : 0;
}

std::shared_ptr<Poi> Poi::poiWithSubType(int subType) {
    if (subType == 1) return std::make_shared<HotelPoi>();
    if (subType == 0) return std::make_shared<Poi>();
    return nullptr;
}

void Poi::parsePoiWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    hasDecode_ = true;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        auto setText = [&](std::optional<std::string>& field) {
            if (text) field = text->string;
        };
        switch (pair.key) {
            case 0: if (number) subtype = static_cast<int>(number->value); break;
            case 1: setText(uuid); break;
            case 3: if (number) location.x = degrees(number->value); break;
            case 4: if (number) location.y = degrees(number->value); break;
            case 5: if (text && text->string) name = *text->string; break;
            case 6:
                if (auto nested = xobject_cast<Xmap>(pair.xObject)) {
                    if (!description) description = std::make_shared<Description>();
                    description->parseDescriptionWithXmap(nested.get());
                }
                break;
            case 7: setText(phoneNumber); break;
            case 8: setText(reservationCall); break;
            case 9: setText(address); break;
            case 10: setText(url); break;
            case 11: setText(distanceInfo); break;
            case 16:
                if (auto array = xobject_cast<Xarray>(pair.xObject); array && array->elementArray) {
                    if (!ruzaRaduResult) ruzaRaduResult = std::make_shared<RuzaRaduResult>();
                    for (const auto& element : *array->elementArray) {
                        auto review = std::make_shared<RuzaRadu>();
                        review->parseRuzaRaduWithXmap(xobject_cast<Xmap>(element).get());
                        ruzaRaduResult->ruzaRaduArray.push_back(std::move(review));
                    }
                    ruzaRaduResult->setResponseCode(200);
                }
                break;
            case 17: setText(abstract); break;
            case 18:
                if (number) {
                    ruzaRaduMode = static_cast<int>(number->value);
                    hasRuzaRaduMode = true;
                }
                break;
            case 19:
                if (number) {
                    property = static_cast<int>(number->value);
                    hasProperty = true;
                }
                break;
            case 20:
                if (number) {
                    status = static_cast<int>(number->value);
                    hasStatus = true;
                }
                break;
            case 21:
                if (auto array = xobject_cast<Xarray>(pair.xObject); array && array->elementArray) {
                    for (const auto& element : *array->elementArray) {
                        auto entry = std::make_shared<DynamicPoiAbstract>();
                        entry->parseDynamicPoiAbstractWithXmap(xobject_cast<Xmap>(element).get());
                        dyPoiAbstractArray.push_back(std::move(entry));
                    }
                }
                break;
            case 22:
                if (auto review = xobject_cast<Xmap>(pair.xObject)) {
                    oneRuzaRadu = std::make_shared<RuzaRadu>();
                    oneRuzaRadu->parseRuzaRaduWithXmap(review.get());
                }
                break;
            case 23: setText(priceDesc); break;
            case 86: setText(hotelFacilities); break;
            default: parseForSubClass(pair); break;
        }
    }
}

void Poi::parseForSubClass(const XkeyValuePair&) {}

std::optional<std::string> Poi::categoryDescription() const {
    if (categoryDescription_ && !categoryDescription_->empty()) return categoryDescription_;
    if (!description) return std::nullopt;
    const Description& d = *description;
    std::optional<std::string> text = joined(d.cuisines);
    if (!text && d.starLevel) text = d.starLevel;
    if (!text) text = joined(d.category);
    if (!text && d.hospitalLevel) text = d.hospitalLevel;
    if (!text && d.stateAuthentication) text = d.stateAuthentication;
    if (!text && d.gasStationBrand) text = d.gasStationBrand;
    categoryDescription_ = text;
    return text;
}

std::optional<std::string> Poi::firstType() const {
    if (!description) return std::nullopt;
    if (!description->cuisines.empty()) return description->cuisines.front();
    if (!description->category.empty()) return description->category.front();
    return description->starLevel;
}

std::shared_ptr<RuzaRadu> Poi::getTheHotestRuzaRaduOrNewestRuzaRadu() const {
    if (oneRuzaRadu) return oneRuzaRadu;
    if (!ruzaRaduResult || ruzaRaduResult->ruzaRaduArray.empty()) return nullptr;
    const auto& reviews = ruzaRaduResult->ruzaRaduArray;
    bool loggedIn = isLoggedIn();
    bool firstIsOwn = ((property & 1) && loggedIn) || ((property & 2) && !loggedIn);
    return firstIsOwn && reviews.size() >= 2 ? reviews[1] : reviews[0];
}

std::optional<std::string> Poi::telText() const {
    return reservationCall ? reservationCall : phoneNumber;
}

void Poi::copyBaseFields(const Poi& other) { Poi::operator=(other); }
