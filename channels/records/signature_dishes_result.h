// A place's menu: its dishes, the sifts and classifications that group them, and the answer
// that carries them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_record.h"
#include "protocol/images/picture.h"
#include "protocol/request_result.h"

class SignatureDish : public ChannelRecord {
public:
    // Key 1 the id (64-bit, kept as its decimal text), 2 link uid, 3 city, 4 name, 5 price, 7
    // the picture (key 1 its name, key 2 its address), 8 picture count, 9 favourite count.
    void parseSignatureDishWithXmap(const Xmap* map);
    void parseWithXmap(const Xmap* map) override { parseSignatureDishWithXmap(map); }

    std::optional<std::string> dishId, linkUId, cityId, dishName, dishPrice;
    // Never missing: a dish has a picture exactly when its address is set.
    std::shared_ptr<Picture> defaultPicture = std::make_shared<Picture>();
    std::optional<std::string> defaultPictureName;
    int32_t pictureNum = 0, hitCount = 0;
    // Set from the favourite store, never by the server.
    bool isFavourite = false;
};

// A section of a sift: the dish ids it lists, in order.
class DishesClassfication {
public:
    // Read from JSON: "classfication_id" (number or numeric text), "classfication_name",
    // "dishes_list".
    int32_t classficationId = 0;
    std::optional<std::string> classficationName;
    std::vector<std::string> dishesIdArray;
};

// A filter button of the menu with its sections.
class DishesSift {
public:
    // Read from JSON: "sift_id", "sift_name", "classsfication_list" (the server spells it
    // with three s).
    int32_t siftId = 0;
    std::optional<std::string> siftName;
    std::vector<std::shared_ptr<DishesClassfication>> classficationArray;
};

class SignatureDishes {
public:
    // Key 1 the dishes (appended), key 2 the sift text (kept, then read).
    void parseSignatureDishesWithXmap(const Xmap* map);
    void parseSignatureDishesWithXArray(const Xarray* array);
    // The sifts of a JSON text; a text that is no JSON array adds none.
    void parseDishesSifthArrayWithJsonString(const std::string& text);
    const std::vector<std::shared_ptr<SignatureDish>>& getSignatureDishesArray() const { return signatureDishArray; }

    std::optional<std::string> description;
    std::vector<std::shared_ptr<SignatureDish>> signatureDishArray;
    std::vector<std::shared_ptr<DishesSift>> dishesSiftArray;
};

class SignatureDishesResult : public RequestResult {
public:
    // Key 0 response code, 1 response text, 2 the menu payload.
    void parseSignatureDishesListResultWithXmap(const Xmap* map);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
    std::shared_ptr<SignatureDishes> signatureDishes = std::make_shared<SignatureDishes>();
};
