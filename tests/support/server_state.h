// What the loopback servers that keep state share: form-decoded values, answers of a code
// alone, refusals scripted per operation, and login sessions. Nothing here locks: each server
// keeps these under its own lock.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "tests/support/protocol_server.h"

namespace testing_support {

// A form value with its %XX escapes decoded.
std::string urlDecoded(const std::string& text);
// A map holding the response code alone.
ProtocolServer::Answer codeAnswer(int code);

// Refusals scripted per operation.
class ScriptedRefusals {
public:
    // The next `times` requests of the operation are refused with the code.
    void refuseNext(const std::string& op, int code, int times);
    // The code the operation's request is refused with now (using one up), or nothing.
    std::optional<int> take(const std::string& op);

private:
    std::map<std::string, std::pair<int, int>> refusals_;  // op -> code, times left
};

// Login sessions by id, each with its owner (a phone number, a user id). A new session of an
// owner ends its earlier ones, which then count as logged in elsewhere.
class ServerSessions {
public:
    // A new session "S<n>" for the owner.
    std::string open(const std::string& owner);
    // A session known from before (a user logged in before the test).
    void add(const std::string& id, const std::string& owner);
    // The owner of a valid session.
    std::optional<std::string> owner(const std::optional<std::string>& id) const;
    // The code that refuses a session that is not valid: 301 when it was ended by a login
    // elsewhere, else 300.
    int refusal(const std::optional<std::string>& id) const;
    void close(const std::string& id);
    // Every session is forgotten: each one now answers 300.
    void forget();
    // The owner's sessions now belong to another owner (a changed number).
    void moveOwner(const std::string& from, const std::string& to);

private:
    std::map<std::string, std::string> sessions_;  // id -> owner
    std::set<std::string> endedElsewhere_;
    int next_ = 1;
};

}  // namespace testing_support
