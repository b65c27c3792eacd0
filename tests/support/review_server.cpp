/*
 * Stands in for a review service on one path of a ProtocolServer, keeping places, reviews,
 * sessions and scripted refusals in memory behind mutex_. answer() picks a handler from the "dty"
 * and "at" parameters: place search or status check (places), a review page (list), or create,
 * update and like operations (operate). Those handlers run with the lock held, and each records a
 * short entry in operations_ for tests to inspect. Tests seed state with addPlace, addReview and
 * addSession, and script failures with refuseNext. Requests that match no branch go to an optional
 * fallback responder, which is called after the lock is released.
 */
#include "tests/support/review_server.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/place_answer_builder.h"

namespace testing_support {

namespace {

using Answer = ProtocolServer::Answer;

Answer code(int value) { return codeAnswer(value); }

// "06:B0,01:E,…": values are encoded, so neither "," nor ":" occurs inside one.
std::map<std::string, std::string> entityFields(const std::string& entity) {
    // Splits on commas and keeps only pieces that contain a colon. A later duplicate key
    // overwrites an earlier one. For example, "06:B0,01:E" gives {"06": "B0", "01": "E"} once each
    // value is decoded.
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // The `<=` lets a trailing empty piece after a final comma be examined; it has no colon, so it
    // is dropped.
    while (start <= entity.size()) {
        size_t comma = entity.find(',', start);
        std::string piece = entity.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (size_t colon = piece.find(':'); colon != std::string::npos)
            fields[piece.substr(0, colon)] = urlDecoded(piece.substr(colon + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

void applyFields(ReviewServer::Review& review, const std::map<std::string, std::string>& fields) {
    // Every key is copied into the generic field map first. The three known keys then also set
    // typed members; atoi turns a non-numeric "04" into star level 0.
    for (const auto& [key, value] : fields) review.fields[key] = value;
    if (auto f = fields.find("06"); f != fields.end()) review.poiUid = f->second;
    if (auto f = fields.find("01"); f != fields.end()) review.content = f->second;
    if (auto f = fields.find("04"); f != fields.end()) review.starLevel = std::atoi(f->second.c_str());
}

// The ids of json{"up":["a","b"]}.
std::vector<std::string> likedIds(const std::string& json) {
    std::vector<std::string> ids;
    // Only the first '[' and the first ']' after it count. The ids are whatever lies between
    // successive pairs of quotes, with no escape handling: ["a","b"] gives a and b.
    size_t at = json.find('[');
    size_t end = json.find(']', at == std::string::npos ? 0 : at);
    if (at == std::string::npos || end == std::string::npos) return ids;
    std::string inside = json.substr(at + 1, end - at - 1);
    for (size_t q = inside.find('"'); q != std::string::npos;) {
        size_t close = inside.find('"', q + 1);
        if (close == std::string::npos) break;
        ids.push_back(inside.substr(q + 1, close - q - 1));
        q = inside.find('"', close + 1);
    }
    return ids;
}

}  // namespace

ReviewServer::ReviewServer(ProtocolServer& server, const UserServer* users) : server_(server), users_(users) {
    // The responder captures this, so the destructor swaps it for a plain 404 answer before the
    // object goes away.
    server.respond(kPath, [this](const ProtocolServer::Received& request) { return answer(request); });
}

ReviewServer::~ReviewServer() { server_.script(kPath, Answer::status(404)); }

void ReviewServer::setFallback(ProtocolServer::Responder fallback) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(fallback);
}

void ReviewServer::addSession(const std::string& sessionId, int64_t userId) {
    std::lock_guard lock(mutex_);
    // The user id is stored as text; sessionUser turns it back into a number with stoll.
    sessions_.add(sessionId, std::to_string(userId));
}

std::string ReviewServer::addReview(Review review) {
    std::lock_guard lock(mutex_);
    // A uid is generated only when the caller leaves it empty, from the same counter that
    // operate's "c" uses. An existing review with the same uid is replaced.
    if (review.uid.empty()) review.uid = "R" + std::to_string(nextId_++);
    std::string uid = review.uid;
    reviews_[uid] = std::move(review);
    return uid;
}

void ReviewServer::refuseNext(const std::string& op, int value, int times) {
    std::lock_guard lock(mutex_);
    // answer() later takes these per kind; a negative value is answered with HTTP 500 instead of a
    // result code.
    refusals_.refuseNext(op, value, times);
}

std::vector<ReviewServer::Review> ReviewServer::reviews(const std::string& poiUid) const {
    std::lock_guard lock(mutex_);
    std::vector<Review> out;
    for (const auto& [uid, review] : reviews_)
        if (review.poiUid == poiUid) out.push_back(review);
    // Dates of the form "YYYY-MM-DD hh:mm:ss" sort chronologically as strings, so this puts the
    // newest first. The stable sort keeps uid order for equal dates.
    std::stable_sort(out.begin(), out.end(), [](const Review& a, const Review& b) { return a.date > b.date; });
    return out;
}

std::optional<ReviewServer::Review> ReviewServer::review(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = reviews_.find(uid);
    if (found == reviews_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> ReviewServer::operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

XValue ReviewServer::reviewMap(const Review& review) {
    // These keys are always present, and key 31 is always the text "user"; the three below are
    // added only when their member is set.
    std::vector<std::pair<uint8_t, XValue>> pairs = {
        {0, XValue::text(review.uid)},        {1, XValue::text(review.content)},
        {2, XValue::text(review.author)},     {3, XValue::text(review.date)},
        {4, XValue::integer(review.starLevel)}, {6, XValue::text(review.poiUid)},
        {18, XValue::integer(review.userId)}, {21, XValue::text(review.clientId)},
        {31, XValue::text("user")},           {32, XValue::integer(review.zanNum)}};
    if (!review.url.empty()) pairs.push_back({20, XValue::text(review.url)});
    if (!review.poiName.empty()) pairs.push_back({17, XValue::text(review.poiName)});
    if (review.ruzaRaduMode != 0) pairs.push_back({16, XValue::integer(review.ruzaRaduMode)});
    return XValue::map(std::move(pairs));
}

std::string ReviewServer::nextStamp() {
    char text[32];
    int n = nextStamp_++;
    // The counter becomes minutes and seconds on a fixed day, so call 61 gives "2014-07-01
    // 12:01:01". The stamps repeat after 3600 calls.
    std::snprintf(text, sizeof text, "2014-07-01 12:%02d:%02d", (n / 60) % 60, n % 60);
    return text;
}

std::optional<int64_t> ReviewServer::sessionUser(const std::optional<std::string>& session, bool& unknown) const {
    // The order of checks matters. With no session the caller is anonymous and not unknown.
    // Sessions from addSession are checked first, then users_. A session that neither source maps
    // to a known account sets `unknown`, and so does any session when users_ is null.
    unknown = false;
    if (!session) return std::nullopt;
    if (auto known = sessions_.owner(session)) return std::stoll(*known);
    auto owner = users_ ? users_->sessionOwner(*session) : std::nullopt;
    if (!owner) {
        unknown = true;
        return std::nullopt;
    }
    auto accounts = users_->accounts();
    auto account = accounts.find(*owner);
    if (account == accounts.end()) {
        unknown = true;
        return std::nullopt;
    }
    return account->second.userId;
}

std::string ReviewServer::sessionNick(const std::optional<std::string>& session) const {
    // Sessions registered through addSession have no nick, so reviews they create get an empty
    // author.
    auto owner = users_ && session ? users_->sessionOwner(*session) : std::nullopt;
    if (!owner) return "";
    auto accounts = users_->accounts();
    auto account = accounts.find(*owner);
    return account == accounts.end() ? "" : account->second.nick;
}

Answer ReviewServer::answer(const ProtocolServer::Received& request) {
    const std::string at = request.parameter("at").value_or("");
    const std::string dty = request.parameter("dty").value_or("");
    ProtocolServer::Responder fallback;
    {
        std::lock_guard lock(mutex_);
        // Place requests are split by whether an id list is given: "check" for statuses, otherwise
        // "places" for a page of places.
        if (dty == "1" && at == "s" && (request.parameter("idlist") || request.parameter("bias") == "1")) {
            const std::string kind = request.parameter("idlist") ? "check" : "places";
            if (auto value = refusals_.take(kind)) {
                operations_.push_back(kind);
                // A scripted refusal is logged under its kind and answered without running the
                // handler.
                return *value < 0 ? Answer::status(500) : code(*value);
            }
            return places(request);
        }
        if (dty == "11" && (at == "s" || at == "d")) {
            const std::string op = at == "s" ? "list" : request.parameter("op").value_or("");
            // Every op that begins with "json" shares the refusal kind "json". The kind is taken
            // from the raw parameter, but operate receives the decoded op.
            const std::string kind = op.rfind("json", 0) == 0 ? "json" : op;
            if (auto value = refusals_.take(kind)) {
                operations_.push_back(kind);
                return *value < 0 ? Answer::status(500) : code(*value);
            }
            return at == "s" ? list(request) : operate(request, urlDecoded(op));
        }
        operations_.push_back("other");
        // The fallback is copied under the lock and called after it is released.
        fallback = fallback_;
    }
    return fallback ? fallback(request) : Answer::status(404);
}

void ReviewServer::addPlace(Place place) {
    std::lock_guard lock(mutex_);
    places_.push_back(std::move(place));
}

void ReviewServer::setPlaceStatus(const std::string& uid, int64_t status) {
    std::lock_guard lock(mutex_);
    placeStatuses_[uid] = status;
}

// Runs with mutex_ held, from answer().
Answer ReviewServer::places(const ProtocolServer::Received& request) {
    ListPage page;
    if (auto ids = request.parameter("idlist")) {
        const std::string list = urlDecoded(*ids);
        operations_.push_back("check:" + list);
        std::vector<int64_t> statuses;
        size_t start = 0;
        // An empty list yields no statuses, and an unknown id gets status 0. For example, "A,B"
        // with only A set to 2 gives [2, 0].
        while (start <= list.size() && !list.empty()) {
            const size_t comma = list.find(',', start);
            const std::string id = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            auto found = placeStatuses_.find(id);
            statuses.push_back(found == placeStatuses_.end() ? 0 : found->second);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        page.statuses = std::move(statuses);
        return Answer::map(listPage(page));
    }
    // The offset is clamped to at least 0 and the page size to at least 1, defaulting to 20. The
    // total always counts every place.
    const int offset = std::max(0, std::atoi(request.parameter("i").value_or("0").c_str()));
    const int pageSize = std::max(1, std::atoi(request.parameter("s").value_or("20").c_str()));
    operations_.push_back("places:" + std::to_string(offset));
    ResultGroup group;
    group.total = static_cast<int64_t>(places_.size());
    // With 25 places, offset 20 and size 20, only indices 20 to 24 are returned.
    for (size_t n = static_cast<size_t>(offset); n < places_.size() && n < static_cast<size_t>(offset + pageSize); ++n) {
        const Place& place = places_[n];
        PlaceSpec spec;
        spec.uuid = place.uid;
        spec.name = place.name;
        spec.longitude = place.longitude;
        spec.latitude = place.latitude;
        spec.extra = {{18, XValue::integer(place.ruzaRaduMode)}};
        group.places.push_back(placeMap(spec));
    }
    page.b = std::move(group);
    return Answer::map(listPage(page));
}

Answer ReviewServer::list(const ProtocolServer::Received& request) {
    operations_.push_back("list");
    const std::string ref = request.parameter("ref").value_or("POI");
    const auto time = request.parameter("time");
    const std::string direction = request.parameter("direction").value_or("");
    const bool hot = request.parameter("bias").value_or("") == "hot";
    const int pageSize = std::max(1, std::atoi(request.parameter("s").value_or("10").c_str()));
    std::vector<const Review*> chosen;
    bool unknown = false;
    auto user = sessionUser(request.parameter("sessionid"), unknown);
    // Listing a user's own reviews needs a session that resolves to a user; otherwise the answer
    // is code 300.
    if (ref == "USER" && !user) return code(300);
    for (const auto& [uid, review] : reviews_) {
        if (ref == "USER" ? review.userId != *user : review.poiUid != request.parameter("poiid").value_or("")) continue;
        chosen.push_back(&review);
    }
    // The total is taken before the time filter and paging, so it counts every matching review.
    size_t total = chosen.size();
    // The "hot" order ranks by like count first; ties, and every non-hot list, go newest first.
    std::stable_sort(chosen.begin(), chosen.end(), [hot](const Review* a, const Review* b) {
        if (hot && a->zanNum != b->zanNum) return a->zanNum > b->zanNum;
        return a->date > b->date;
    });
    // Both directions are strict: a review stamped exactly at `time` is never returned.
    if (time && direction == "before")
        std::erase_if(chosen, [&](const Review* r) { return !(r->date < *time); });
    else if (time && direction == "after")
        std::erase_if(chosen, [&](const Review* r) { return !(r->date > *time); });
    // Since the list runs newest first, "after" keeps its last entries. With five newer reviews
    // and a page of 2, the two oldest of those five remain.
    if (chosen.size() > static_cast<size_t>(pageSize)) {
        // Newer ones come from just above the stamp; older and first pages from the top.
        if (time && direction == "after") chosen.erase(chosen.begin(), chosen.end() - pageSize);
        else chosen.resize(pageSize);
    }
    std::vector<XValue> maps;
    for (const Review* review : chosen) maps.push_back(reviewMap(*review));
    return Answer::map(XValue::map({{0, XValue::integer(200)},
                                    {2, XValue::map({{1, XValue::integer(static_cast<int64_t>(total))},
                                                     {2, XValue::array(0x21, std::move(maps))}})}}));
}

Answer ReviewServer::operate(const ProtocolServer::Received& request, const std::string& op) {
    bool unknown = false;
    auto user = sessionUser(request.parameter("sessionid"), unknown);
    // A like needs no known session. Each listed id adds one like per occurrence, and ids with no
    // review are logged but change nothing.
    if (op.rfind("json", 0) == 0) {
        auto ids = likedIds(op);
        std::string joined;
        for (const auto& id : ids) {
            joined += (joined.empty() ? "" : ",") + id;
            if (auto found = reviews_.find(id); found != reviews_.end()) ++found->second.zanNum;
        }
        operations_.push_back("like:" + joined);
        return code(200);
    }
    operations_.push_back(op);
    // An unresolvable session is refused, but no session at all is allowed as an anonymous client.
    if (unknown) return code(300);
    const auto fields = entityFields(request.parameter("entity").value_or(""));
    if (op == "c") {
        Review fresh;
        applyFields(fresh, fields);
        // Anonymous reviews get user id -1 and are told apart by the "clientuid" parameter.
        fresh.userId = user.value_or(-1);
        fresh.clientId = user ? "" : request.parameter("clientuid").value_or("");
        fresh.author = sessionNick(request.parameter("sessionid"));
        for (const Place& place : places_)
            if (place.uid == fresh.poiUid) fresh.poiName = place.name, fresh.ruzaRaduMode = place.ruzaRaduMode;
        for (const auto& [uid, review] : reviews_) {
            // Each owner may have one review per place. A repeat is answered with code 601 and the
            // existing review's date, uid and like count, and nothing is stored.
            bool sameOwner = user ? review.userId == *user : review.userId < 0 && review.clientId == fresh.clientId;
            if (review.poiUid == fresh.poiUid && sameOwner)
                return Answer::map(XValue::map({{0, XValue::integer(601)}, {3, XValue::text(review.date)},
                                                {4, XValue::text(review.uid)}, {5, XValue::integer(review.zanNum)}}));
        }
        // The uid comes from the counter shared with addReview, and the date from the next stamp.
        fresh.uid = "R" + std::to_string(nextId_++);
        fresh.date = nextStamp();
        reviews_[fresh.uid] = fresh;
        return Answer::map(XValue::map({{0, XValue::integer(200)}, {3, XValue::text(fresh.date)},
                                        {4, XValue::text(fresh.uid)}, {5, XValue::integer(0)}}));
    }
    if (op == "u") {
        // The review is found by "dataid"; a missing one gives code 602. The given fields
        // overwrite its own, and it is stamped with a new date.
        auto found = reviews_.find(request.parameter("dataid").value_or(""));
        if (found == reviews_.end()) return code(602);
        applyFields(found->second, fields);
        found->second.date = nextStamp();
        return Answer::map(XValue::map({{0, XValue::integer(200)}, {3, XValue::text(found->second.date)}}));
    }
    // Any other op gets result code 404 inside a normal answer, not an HTTP 404 status.
    return code(404);
}

}  // namespace testing_support
