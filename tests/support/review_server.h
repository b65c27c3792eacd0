// A loopback review server on the search path: it keeps reviews per place with ids, dates,
// owners and likes, pages them, creates and changes them and takes likes, as the real one would.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/protocol_server.h"
#include "tests/support/server_state.h"
#include "tests/support/user_server.h"

namespace testing_support {

// Review lists ("s", dty 11): ref "POI" lists a place's reviews, "USER" the session user's,
// newest first; "before"/"after" page older/newer than the time sent; bias "hot" orders by
// likes. Place lists ("s", dty 1) by id or by bias: "&idlist=" answers a status per id in order (0 for an id
// without one); bias "1" pages through the places added, from "i", "s" at a time, with the
// total. Operations ("d", dty 11): "c" creates (200 with stamp, id and likes; 601 with the
// earlier review for a second one by the same owner: the user of the session, or the
// "clientuid" without one; 300 for an unknown session; the author is the nickname of the
// session's user), "u" changes the review "dataid" (602 when there is none), a "json"
// operation adds a like to each id of its "up" list.
// Every other request goes to the fallback (404 without one).
class ReviewServer {
public:
    static constexpr const char* kPath = "/ruvarovir/local";

    struct Review {
        std::string uid{}, poiUid{}, content{}, author{}, date{};
        int starLevel = 6;
        int64_t userId = -1;
        std::string clientId{};
        int64_t zanNum = 0;
        std::string url{};
        // Every field as sent in an entity: code (two hex digits) -> decoded value.
        std::map<std::string, std::string> fields{};
        // The reviewed place's name and review mode (sent when set); a review created for a
        // place of the list (addPlace) takes that place's.
        std::string poiName{};
        int ruzaRaduMode = 0;
    };

    struct Place {
        std::string uid{}, name{};
        int ruzaRaduMode = 1;
        double longitude = 116.3975, latitude = 39.90325;
    };

    ReviewServer(ProtocolServer& server, const UserServer* users = nullptr);
    ~ReviewServer();
    ReviewServer(const ReviewServer&) = delete;
    ReviewServer& operator=(const ReviewServer&) = delete;

    void setFallback(ProtocolServer::Responder fallback);
    // A session known here besides the user server's (a user logged in before the test).
    void addSession(const std::string& sessionId, int64_t userId);
    // Adds a review; an empty id gets the next one.
    std::string addReview(Review review);
    // A place of the city's list (bias "1"), after those added before.
    void addPlace(Place place);
    // The status an id check answers for the place.
    void setPlaceStatus(const std::string& uid, int64_t status);
    // The next `times` operations or lists answer with the code alone (-1: an HTTP failure);
    // "check" and "places" are the place lists by id and by bias.
    void refuseNext(const std::string& op, int code, int times = 1);

    std::vector<Review> reviews(const std::string& poiUid) const;
    std::optional<Review> review(const std::string& uid) const;
    // What reached the server, in order: "list", "c", "u", "like:<id>,<id>", "check:<ids>",
    // "places:<offset>", "other".
    std::vector<std::string> operations() const;
    // The review map as a list answer carries it.
    static XValue reviewMap(const Review& review);

private:
    ProtocolServer::Answer answer(const ProtocolServer::Received& request);
    ProtocolServer::Answer list(const ProtocolServer::Received& request);
    ProtocolServer::Answer places(const ProtocolServer::Received& request);
    ProtocolServer::Answer operate(const ProtocolServer::Received& request, const std::string& op);
    std::optional<int64_t> sessionUser(const std::optional<std::string>& session, bool& unknown) const;
    // The nickname of the session's user on the user server; empty without one.
    std::string sessionNick(const std::optional<std::string>& session) const;
    std::string nextStamp();

    ProtocolServer& server_;
    const UserServer* users_;
    mutable std::mutex mutex_;
    std::map<std::string, Review> reviews_;
    std::vector<std::string> operations_;
    ServerSessions sessions_;  // owned by user ids
    ScriptedRefusals refusals_;
    std::vector<Place> places_;
    std::map<std::string, int64_t> placeStatuses_;
    ProtocolServer::Responder fallback_;
    int nextId_ = 1;
    int nextStamp_ = 0;
};

}  // namespace testing_support
