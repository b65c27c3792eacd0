/*
 * Fills the channel records from record maps, using one static key table per record class. Each
 * table maps a one-byte key to a setter, and the setter checks the value's kind before writing. A
 * record's parse method walks its map's pairs and hands each pair to its table. Deals and films
 * pass the keys their table lacks to their shop or cinema record, so one map fills both. Shows and
 * exhibitions try the shared place-event table before their own. Film showings arrive as an array
 * under cinema key 44 and are sorted into three day lists by their flag bits.
 */
#include "channels/records/channel_records.h"

#include <initializer_list>
#include <utility>

#include "context/auxiliary_func.h"

namespace {

// One key→setter table per record class: a slot per one-byte key, empty for unknown keys.
template <class R>
class KeyTable {
public:
    using Setter = void (*)(R&, const std::shared_ptr<Xobject>&);
    // Slots stay null except the listed ones; if a key is listed twice, the later setter wins.
    KeyTable(std::initializer_list<std::pair<uint8_t, Setter>> fields) {
        for (const auto& [key, set] : fields) slots_[key] = set;
    }
    // False for a key the table does not know.
    bool apply(R& record, const XkeyValuePair& pair) const {
        // The key picks its slot directly; a key with no listed setter finds a null slot and is
        // reported as unknown.
        Setter set = slots_[pair.key];
        if (!set) return false;
        // A known key with no value still counts as handled and leaves the field as it was, so the
        // caller does not pass it on to another record.
        if (pair.xObject) set(record, pair.xObject);
        return true;
    }

private:
    // Value-initialised, so each slot starts null.
    std::array<Setter, 256> slots_{};
};

// A string value whose text is absent clears the field; a value of another kind leaves the field
// unchanged.
void setText(std::optional<std::string>& field, const std::shared_ptr<Xobject>& value) {
    if (auto v = xobject_cast<Xstring>(value)) field = v->string;
}
void setText(std::string& field, const std::shared_ptr<Xobject>& value) {
    // Missing text becomes the empty string here, because this field cannot hold none.
    if (auto v = xobject_cast<Xstring>(value)) field = v->string.value_or("");
}
void setInt(int& field, const std::shared_ptr<Xobject>& value) {
    // The integer is converted to int32_t; a value of any other kind leaves the field unchanged.
    if (auto v = xobject_cast<Xint>(value)) field = static_cast<int32_t>(v->value);
}
// Integers in 1/100000 degree, kept as float degrees.
void setDegrees(float& field, const std::shared_ptr<Xobject>& value) {
    // For example, 11639750 becomes 116.3975; the division is done in double before converting to
    // float.
    if (auto v = xobject_cast<Xint>(value)) field = static_cast<float>(static_cast<double>(v->value) / 100000.0);
}
void setPicture(const std::shared_ptr<Picture>& field, const std::shared_ptr<Xobject>& value) {
    // The existing Picture is filled in place and the pointer is kept, so every holder of that
    // pointer sees the new data; this needs the field to point at a Picture, which the records'
    // defaults provide.
    if (auto v = xobject_cast<Xmap>(value)) field->parsePictureWithXmap(v);
}

// Each macro makes a captureless lambda that converts to Setter; it uses R, which each table
// function below defines before using the macros.
#define TEXT(key, member) {key, [](R& r, const std::shared_ptr<Xobject>& v) { setText(r.member, v); }}
#define INT(key, member) {key, [](R& r, const std::shared_ptr<Xobject>& v) { setInt(r.member, v); }}
#define DEGREES(key, member) {key, [](R& r, const std::shared_ptr<Xobject>& v) { setDegrees(r.member, v); }}
#define PICTURE(key, member) {key, [](R& r, const std::shared_ptr<Xobject>& v) { setPicture(r.member, v); }}

// The table is built once on the first call and then kept; deal keys stop at 38, below the shop's
// 80 to 92, so the keys a deal passes to its shop never clash with its own.
const KeyTable<GroupPurchase>& groupPurchaseKeys() {
    using R = GroupPurchase;
    static const KeyTable<R> table{
        TEXT(0, uuid), TEXT(1, name), TEXT(2, type), TEXT(3, cityId), PICTURE(4, listPicture),
        PICTURE(20, detailPicture), TEXT(5, detailInfo), TEXT(9, startTime), TEXT(10, endTime), TEXT(11, price),
        TEXT(12, originalPrice), TEXT(13, discount), TEXT(15, purchaseGuideline), INT(16, numPurchasePeople),
        INT(21, supportRefund), INT(22, support7DayRefund), INT(23, supportExpiredRefund),
        INT(24, supportOverdueConsumerRefund), TEXT(25, refundInfo), TEXT(29, content), PICTURE(30, contentPicture),
        INT(31, dataSource), TEXT(32, introduction), TEXT(33, expiredDate), TEXT(34, goodsId), INT(35, numBranch),
        INT(36, appointment), TEXT(37, fastBuyUrl), TEXT(38, graphicDetailUrl),
    };
    return table;
}

const KeyTable<GroupPurchaseShop>& groupPurchaseShopKeys() {
    using R = GroupPurchaseShop;
    static const KeyTable<R> table{
        TEXT(80, uuid), INT(81, branchId), TEXT(82, groupPurchaseId), TEXT(83, poiId), TEXT(84, Level1Addr),
        TEXT(85, Level2Addr), DEGREES(86, location.x), DEGREES(87, location.y), TEXT(88, branchName),
        TEXT(89, branchTel), TEXT(90, serviceTime), TEXT(91, branchAddr), TEXT(92, distance),
    };
    return table;
}

// Film keys 0 to 13 and 20 lie apart from the cinema's 32 to 44, which is what lets a film forward
// its unknown keys to its cinema.
const KeyTable<Film>& filmKeys() {
    using R = Film;
    static const KeyTable<R> table{
        TEXT(0, uuid), TEXT(1, name), TEXT(2, alias), TEXT(3, type), PICTURE(4, listPicture),
        PICTURE(20, detailPicture), TEXT(5, introduction), TEXT(6, premiere), TEXT(7, duration), TEXT(8, language),
        INT(9, hot), TEXT(10, country), TEXT(11, director), TEXT(12, leadingActor), INT(13, numCinema),
    };
    return table;
}

// Key 44 holds the showings array; a value that is not an array reaches the day sorter as null and
// leaves the current day lists in place.
const KeyTable<FilmNews>& filmNewsKeys() {
    using R = FilmNews;
    static const KeyTable<R> table{
        TEXT(32, uuid), TEXT(33, cityId), TEXT(34, poiId), TEXT(35, filmId), TEXT(36, level1Addr),
        TEXT(37, level2Addr), DEGREES(38, location.x), DEGREES(39, location.y), TEXT(40, poiName),
        TEXT(41, poiAddr), TEXT(42, poiTel), TEXT(43, distance),
        {44, [](R& r, const std::shared_ptr<Xobject>& v) { r.parseFilmSessionArrayWithXarray(xobject_cast<Xarray>(v).get()); }},
    };
    return table;
}

const KeyTable<FilmSession>& filmSessionKeys() {
    using R = FilmSession;
    static const KeyTable<R> table{
        TEXT(64, uuid), TEXT(65, filmNewsId), TEXT(66, startTime), TEXT(67, version), INT(68, flag),
    };
    return table;
}

// Keys 0 to 24 are shared by shows and exhibitions; keys 25 and 26 are left to the subclass
// tables.
const KeyTable<PlacedEventRecord>& placedEventKeys() {
    using R = PlacedEventRecord;
    static const KeyTable<R> table{
        TEXT(0, uid), TEXT(1, name), TEXT(3, cityId), PICTURE(4, listPicture), PICTURE(20, detailPicture),
        TEXT(5, description), TEXT(6, linkUid), DEGREES(7, location.x), DEGREES(8, location.y), TEXT(9, timeInfo),
        TEXT(10, timeDesc), TEXT(11, price), TEXT(12, contactTel), TEXT(15, placeName), TEXT(16, address),
        INT(18, hot), TEXT(21, url), TEXT(22, adminname), TEXT(23, areaname), TEXT(24, source),
    };
    return table;
}

// Key 25 is the booking telephone for a show but the distance for an exhibition, which is why the
// two tables stay apart.
const KeyTable<Show>& showKeys() {
    using R = Show;
    static const KeyTable<R> table{TEXT(25, orderTel), TEXT(26, distance)};
    return table;
}

const KeyTable<Exhibition>& exhibitionKeys() {
    using R = Exhibition;
    static const KeyTable<R> table{TEXT(25, distance)};
    return table;
}

#undef TEXT
#undef INT
#undef DEGREES
#undef PICTURE

// A null map, a map without a pair array, or an empty array makes the parsers return before
// touching the record, dataRange included.
bool hasPairs(const Xmap* map) { return map && map->xkeyValuePairArray && !map->xkeyValuePairArray->empty(); }

// An empty name gives the fixed label instead; a non-empty name is returned as it is.
std::optional<std::string> orFallback(const std::string& name, const char* fallback) {
    return name.empty() ? std::optional<std::string>(fallback) : std::optional<std::string>(name);
}

}  // namespace

void GroupPurchaseShop::parseGroupPurchaseShopWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) parseGroupPurchaseShopWithXkeyValuePair(pair);
}

void GroupPurchaseShop::parseGroupPurchaseShopWithXkeyValuePair(const XkeyValuePair& pair) {
    groupPurchaseShopKeys().apply(*this, pair);
}

std::optional<std::string> GroupPurchaseShop::shopName() const {
    // An empty branch name counts as no name.
    return branchName.empty() ? std::nullopt : std::optional<std::string>(branchName);
}

void GroupPurchase::parseGroupPurchaseWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        // Pairs without a value are skipped before either table sees them; a key the deal table
        // lacks goes to the shop, so keys 80 to 92 in a deal map fill its shop.
        if (!groupPurchaseKeys().apply(*this, pair) && groupPurchaseShop) groupPurchaseShop->parseGroupPurchaseShopWithXkeyValuePair(pair);
    }
}

bool GroupPurchase::supportFastPurchase() const { return !AuxiliaryFunc::isEmptyStr(fastBuyUrl); }

void FilmSession::parseFilmSessionWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    // Sessions keep no data range, unlike the records.
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) filmSessionKeys().apply(*this, pair);
}

void FilmNews::parseFilmNewsWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) parseFilmNewsWithXkeyValuePair(pair);
}

void FilmNews::parseFilmNewsWithXkeyValuePair(const XkeyValuePair& pair) { filmNewsKeys().apply(*this, pair); }

void FilmNews::parseFilmSessionArrayWithXarray(const Xarray* array) {
    if (!array) return;
    // The day lists are built separately and moved in at the end, so a parse fully replaces
    // earlier lists; a missing element array still leaves three empty lists.
    std::vector<Sessions> days(3);
    if (array->elementArray) {
        for (const auto& element : *array->elementArray) {
            auto map = xobject_cast<Xmap>(element);
            // Elements that are not maps are skipped.
            if (!map) continue;
            auto session = std::make_shared<FilmSession>();
            session->parseFilmSessionWithXmap(map.get());
            // The lowest set bit among 1, 2 and 4 picks the day: flag 6 goes to day 1 only, and
            // flag 256 alone matches no day, so that session is dropped.
            for (int day = 0; day < 3; ++day) {
                if (session->flag & (1 << day)) {
                    // The session is moved only right before the break, so it is never read after
                    // the move.
                    days[static_cast<size_t>(day)].push_back(std::move(session));
                    break;
                }
            }
        }
    }
    filmSessionArray = std::move(days);
}

std::optional<std::string> FilmNews::shopName() const {
    return poiName.empty() ? std::nullopt : std::optional<std::string>(poiName);
}

void Film::parseFilmWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        // As with the deal, pairs without a value are skipped and keys the film table lacks are
        // forwarded to the cinema.
        if (!filmKeys().apply(*this, pair) && filmNews) filmNews->parseFilmNewsWithXkeyValuePair(pair);
    }
}

bool PlacedEventRecord::parseSharedPair(const XkeyValuePair& pair) { return placedEventKeys().apply(*this, pair); }

void Show::parseShowWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    // Each key is tried against the shared table first, then against the show's own keys 25 and
    // 26; keys in neither table are ignored.
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray)
        if (!parseSharedPair(pair)) showKeys().apply(*this, pair);
}

std::optional<std::string> Show::shopName() const { return orFallback(placeName, "演出地点"); }

// The contact telephone is used when present; otherwise the booking telephone, which may itself be
// none.
std::optional<std::string> Show::telText() const { return contactTel ? contactTel : orderTel; }

void Exhibition::parseExhibitionWithXmap(const Xmap* map) {
    if (!hasPairs(map)) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray)
        if (!parseSharedPair(pair)) exhibitionKeys().apply(*this, pair);
}

std::optional<std::string> Exhibition::shopName() const { return orFallback(placeName, "展览地点"); }
