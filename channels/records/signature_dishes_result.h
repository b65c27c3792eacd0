// A place's dishes: the dish record, the menu payload and the answer that carries them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_records.h"
#include "protocol/request_result.h"

class SignatureDish : public ChannelRecord {
public:
    // Key 1 the id (kept as decimal text), 2 link uid, 3 city, 4 name, 5 price.
    void parseSignatureDishWithXmap(const Xmap* map);

    std::optional<std::string> dishId, linkUId, cityId, dishName, dishPrice;
    // The dish's picture (its URL is the picture's address), pictures held, views, liked.
    std::shared_ptr<Picture> defaultPicture = std::make_shared<Picture>();
    int pictureNum = 0, hitCount = 0;
    bool isFavourite = false;
};

// A dish classification of a filter: its id, name and dishes.
class DishesClassfication {
public:
    int classficationId = 0;
    std::optional<std::string> classficationName;
    std::vector<std::string> dishesIdArray;
};

// A dish filter ("sift") with its classifications.
class DishesSift {
public:
    std::optional<std::string> siftId, siftName;
    std::vector<std::shared_ptr<DishesClassfication>> classficationArray;
};

class SignatureDishes {
public:
    // Key 1 the dish maps (appended), key 2 the sift text.
    void parseSignatureDishesWithXmap(const Xmap* map);

    std::optional<std::string> description;
    std::vector<std::shared_ptr<SignatureDish>> signatureDishArray;
};

class SignatureDishesResult : public RequestResult {
public:
    // Key 0 response code, 1 response text, 2 the menu payload.
    void parseSignatureDishesListResultWithXmap(const Xmap* map);

    int responseCode = 0;
    std::optional<std::string> responseDes;
    std::shared_ptr<SignatureDishes> signatureDishes = std::make_shared<SignatureDishes>();
};
