// Changes of the login session as the account screens make them, with the More screen's
// refresh that follows every change.
#pragma once

#include <string>

class RequestResult;
class SessionResult;

namespace AccountSession {

// The answer's session becomes the user's; the number of the login or registration is kept
// in "phoneNumber" for the next login.
void logIn(const SessionResult& result, const std::string& phoneNumber);
// Any other answer, or nothing, ends the session.
void logOut(const RequestResult* result);
// Keeps the number that now logs in.
void setPhoneNumber(const std::string& phoneNumber);
// The More screen shows the login or the user-centre entry as the session now is.
void refreshMoreScreen();

}  // namespace AccountSession
