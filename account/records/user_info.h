// The logged-in user: session id, nickname, user id and session time-out, kept in the settings.
#pragma once

#include <optional>
#include <string>

class Xmap;

class UserInfo {
public:
    // Reads the four settings "sessionId", "nick", "userId" and "timeout".
    UserInfo();

    // Nothing or empty when nobody is logged in.
    std::optional<std::string> sessionId;
    std::optional<std::string> nick;
    long userId = -1;
    long timeout = -1;

    // A login answer fills the user; nothing clears the session (session id and nickname
    // gone, user id and time-out -1) and writes the four settings accordingly.
    void setUserInfoItemWithResult(const Xmap* result);

    bool isLoggedIn() const { return sessionId && !sessionId->empty(); }
};
