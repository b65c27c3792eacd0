/*
 * Parses a place's signature dishes. SignatureDishesResult takes the response head and passes key
 * 2's map to SignatureDishes. SignatureDishes reads key 1's array into SignatureDish records. It
 * also reads key 2's text as both the description and a JSON array of sifts; each sift holds
 * classifications that list dish ids. The JSON is checked for size and nesting before nlohmann
 * parses it without exceptions. A value of an unexpected JSON type becomes 0 or nothing.
 */
#include "channels/records/signature_dishes_result.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace {

using Json = nlohmann::json;

// Sift texts beyond this size or nesting are not read: the JSON reader recurses per level.
constexpr size_t kMaxJsonBytes = 1u << 20;
// The depth check runs before parsing, so text nested too deeply is never handed to the recursive
// reader.
constexpr int kMaxJsonDepth = 32;

// Counts only brackets outside string literals, and a backslash hides the next character. So in
// ["[[[", {}] the brackets inside the string are skipped and the depth reaches 2.
bool nestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A number, or a text that is one; 0 otherwise (the value is cut to 32 bits).
int32_t jsonInteger(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return 0;
    if (found->is_number_integer()) return static_cast<int32_t>(found->get<int64_t>());
    if (found->is_number_unsigned()) return static_cast<int32_t>(found->get<uint64_t>());
    if (found->is_number_float()) return static_cast<int32_t>(found->get<double>());
    // Text is read as leading decimal digits: "42" gives 42, "4x" gives 4, and "x" leaves 0.
    if (found->is_string()) {
        const std::string& text = found->get_ref<const std::string&>();
        int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return static_cast<int32_t>(value);
    }
    return 0;
}

std::optional<std::string> jsonText(const Json& object, const char* key) {
    auto found = object.find(key);
    // A value that is not a string, even a number, gives nothing.
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

void SignatureDish::parseSignatureDishWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    // The base record's fields are read first from the same pairs, then the dish keys.
    ChannelRecord::parseWithXmap(map);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            // The integer id is kept as decimal text, the same form the JSON dish lists use.
            case 1: if (number) dishId = std::to_string(number->value); break;
            case 2: if (text) linkUId = text->string; break;
            case 3: if (text) cityId = text->string; break;
            case 4: if (text) dishName = text->string; break;
            case 5: if (text) dishPrice = text->string; break;
            case 7:
                // Key 7 holds a map: its key 1 is the picture name and its key 2 the picture URL.
                if (auto picture = xobject_cast<Xmap>(pair.xObject); picture && picture->xkeyValuePairArray) {
                    for (const XkeyValuePair& part : *picture->xkeyValuePairArray) {
                        auto value = xobject_cast<Xstring>(part.xObject);
                        if (!value) continue;
                        if (part.key == 1) defaultPictureName = value->string;
                        else if (part.key == 2) defaultPicture->setUrl(value->string);
                    }
                }
                break;
            case 8: if (number) pictureNum = static_cast<int32_t>(number->value); break;
            case 9: if (number) hitCount = static_cast<int32_t>(number->value); break;
            default: break;
        }
    }
}

namespace {

std::shared_ptr<DishesClassfication> classficationWithJsonDictionary(const Json& object) {
    auto section = std::make_shared<DishesClassfication>();
    section->classficationId = jsonInteger(object, "classfication_id");
    section->classficationName = jsonText(object, "classfication_name");
    auto list = object.find("dishes_list");
    if (list == object.end() || !list->is_array()) return section;
    for (const Json& id : *list) {
        // Ids are kept as text whatever their JSON type; floats and other values are dropped.
        if (id.is_string()) section->dishesIdArray.push_back(id.get<std::string>());
        else if (id.is_number_integer()) section->dishesIdArray.push_back(std::to_string(id.get<int64_t>()));
        else if (id.is_number_unsigned()) section->dishesIdArray.push_back(std::to_string(id.get<uint64_t>()));
    }
    return section;
}

std::shared_ptr<DishesSift> siftWithJsonDictionary(const Json& object) {
    auto sift = std::make_shared<DishesSift>();
    sift->siftId = jsonInteger(object, "sift_id");
    sift->siftName = jsonText(object, "sift_name");
    // The key is read as written, with three s's.
    auto list = object.find("classsfication_list");
    if (list == object.end() || !list->is_array()) return sift;
    for (const Json& section : *list)
        if (section.is_object()) sift->classficationArray.push_back(classficationWithJsonDictionary(section));
    return sift;
}

}  // namespace

void SignatureDishes::parseSignatureDishesWithXArray(const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto dishMap = xobject_cast<Xmap>(element);
        if (!dishMap) continue;
        auto dish = std::make_shared<SignatureDish>();
        dish->parseSignatureDishWithXmap(dishMap.get());
        signatureDishArray.push_back(std::move(dish));
    }
}

void SignatureDishes::parseDishesSifthArrayWithJsonString(const std::string& text) {
    // Text that is too large or too deep is dropped, and the sift list stays as it was.
    if (text.size() > kMaxJsonBytes || !nestingWithin(text, kMaxJsonDepth)) return;
    Json parsed = Json::parse(text, nullptr, false);
    // Bad JSON, or a top level that is not an array, adds nothing; elements that are not objects
    // are skipped.
    if (parsed.is_discarded() || !parsed.is_array()) return;
    for (const Json& sift : parsed)
        if (sift.is_object()) dishesSiftArray.push_back(siftWithJsonDictionary(sift));
}

void SignatureDishes::parseSignatureDishesWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            parseSignatureDishesWithXArray(xobject_cast<Xarray>(pair.xObject).get());
        } else if (pair.key == 2) {
            auto v = xobject_cast<Xstring>(pair.xObject);
            if (!v || !v->string) continue;
            // The description is kept even when the JSON in it does not parse.
            description = v->string;
            parseDishesSifthArrayWithJsonString(std::string(*v->string));
        }
    }
}

void SignatureDishesResult::parseSignatureDishesListResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        // Each key 2 map is parsed into the same SignatureDishes, so its lists add up across
        // pairs.
        if (pair.key == 2) signatureDishes->parseSignatureDishesWithXmap(xobject_cast<Xmap>(pair.xObject).get());
    }
}
