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
