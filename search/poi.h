// The place record handed between the search, detail and bookmark screens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "protocol/xobject.h"

// The score and price per head of a place.
struct PoiDescription {
    int score = 0;
    int perCapita = 0;
};

// A live offer attached to a place (group purchase, show, coupon, ...), by its type.
struct DynamicPoiAbstract {
    int type = 0;
};

class Poi {
public:
    virtual ~Poi() = default;

    void setUuid(const std::string& uuid) { this->uuid = uuid; }
    void setIndex(int index) { this->index = index; }
    void setCityId(int cityId) { this->cityId = cityId; }
    // The place is complete and is not asked for again.
    void setIsNewwest(bool newest) { isNewwest = newest; }

    // The Base64 text of the place's raw record bytes, as bookmarks store it.
    const std::optional<std::string>& base64Data() const { return base64Data_; }
    void setBase64Data(std::optional<std::string> data) { base64Data_ = std::move(data); }

    // Key 0 of the record map, 0 when the map, its pairs or the key are missing.
    static int getSubtypeWithData(const Xmap* map);
    // A hotel place for subtype 1, a plain place for 0, nothing for any other.
    static std::shared_ptr<Poi> poiWithSubType(int subType);
    // Takes the record's place in the answer; the record's fields belong to the place screens.
    virtual void parsePoiWithXmap(const Xmap* map);

    std::optional<std::string> uuid;
    int index = 0;
    int cityId = 0;
    bool isNewwest = false;
    // Where the record map lies in the answer it came from.
    DataRange dataRange;
    std::string name;
    std::optional<std::string> address;
    // x = longitude, y = latitude.
    kit::Point location;
    std::optional<std::string> categoryDescription;
    std::shared_ptr<PoiDescription> description;
    std::vector<DynamicPoiAbstract> dyPoiAbstractArray;
    // Marked by the search answer as a result of its own (not only a nearby place).
    bool isAresult = false;
    // 0 an ordinary place, 1 a hotel.
    int subtype = 0;
    // The raw search answer that holds the record; negative when none.
    int dataIndex = -1;

private:
    std::optional<std::string> base64Data_;
};

class HotelPoi : public Poi {
public:
    std::optional<std::string> priceDesc;
};
