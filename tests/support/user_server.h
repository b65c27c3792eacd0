// A loopback user server that keeps accounts: numbers with their password digests, SMS codes,
// sessions and nicknames, answering the account operations as the real one would.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/protocol_server.h"
#include "tests/support/server_state.h"

namespace testing_support {

// Answers every request on the user path of the given server. Codes are four digits, one new
// code per request; a session id is "S<n>". A login ends the account's earlier sessions with
// 301 ("logged in elsewhere"); an unknown session is 300. A refusal scripted for an operation
// answers its next request with that code alone (0 gives a map without a code).
class UserServer {
public:
    static constexpr const char* kPath = "/melon/user";

    struct Account {
        std::string digest;
        std::string nick;  // empty: none yet
        int64_t userId = 0;
    };

    explicit UserServer(ProtocolServer& server);
    // The path answers 404 again.
    ~UserServer();
    UserServer(const UserServer&) = delete;
    UserServer& operator=(const UserServer&) = delete;

    // Adds an account as if it had registered.
    void addAccount(const std::string& tel, const std::string& digest, const std::string& nick = "",
                    int64_t userId = 0);
    // The extra text sent with every code (key 2); empty: none.
    void setCodeDescription(std::string text);
    // The extra text names the code itself, after this text: for a server that sends no SMS.
    void tellCodes(std::string text);
    // The next `times` requests of the operation are answered with the code alone; -1 is an
    // HTTP failure instead (three in a row exhaust the client's retries).
    void refuseNext(const std::string& op, int code, int times = 1);
    // Every session is forgotten: each one now answers 300.
    void forgetSessions();

    // What the server holds now.
    std::map<std::string, Account> accounts() const;
    std::optional<std::string> codeFor(const std::string& tel) const;
    int codesSent(const std::string& op, const std::string& tel) const;
    // The number a session id belongs to, while it is valid.
    std::optional<std::string> sessionOwner(const std::string& sessionId) const;
    // The operations received, in order.
    std::vector<std::string> operations() const;

private:
    ProtocolServer::Answer answer(const ProtocolServer::Received& request);

    ProtocolServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> codes_;
    std::map<std::pair<std::string, std::string>, int> codesSent_;
    ServerSessions sessions_;  // owned by numbers
    ScriptedRefusals refusals_;
    std::vector<std::string> operations_;
    std::string codeDescription_;
    bool tellCodes_ = false;
    int nextCode_ = 1234;
    int64_t nextUserId_ = (int64_t{1} << 32) + 7;
};

}  // namespace testing_support
