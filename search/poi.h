// The place record handed between the search, detail and bookmark screens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/xobject.h"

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
    std::optional<std::string> address;
    // 0 an ordinary place, 1 a hotel.
    int subtype = 0;

private:
    std::optional<std::string> base64Data_;
};

class HotelPoi : public Poi {};
