// The logged-in user: session id, nickname, user id and session time-out, kept in the settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class RequestResult;

// A user is logged in exactly while a session id is present, even an empty one. The session
// is read from the settings once and written back on every change, so it survives restarts.
class UserInfo {
public:
    // Reads "sessionId" and "nick" (nothing when missing) and "userId" and "timeout" (-1 when
    // missing, 0 when not a number).
    UserInfo();

    std::optional<std::string> sessionId;
    std::optional<std::string> nick;
    int64_t userId = -1;
    int64_t timeout = -1;

    // A login or registration answer becomes the session; anything else, nothing included,
    // ends it. The four settings are written either way.
    void setUserInfoItemWithResult(const RequestResult* result);
    // Only the nickname changes; it is written at once.
    void modifyNick(const std::string& newNick);

    bool isLoggedIn() const { return sessionId.has_value(); }

    void setSessionId(std::optional<std::string> value) { sessionId = std::move(value); }
    void setNick(std::optional<std::string> value) { nick = std::move(value); }
};
