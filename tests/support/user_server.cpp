/*
 * Serves the user path of a ProtocolServer. The constructor registers the handler and the
 * destructor re-scripts 404. All state sits behind mutex_, and each accessor returns a copy taken
 * under the lock. Every request is logged first; a scripted refusal wins over normal handling,
 * then the op chooses a branch. bc and rc issue codes, cr creates an account, li logs in and rp
 * resets a password. lo, un, up and ut first need a valid session.
 */
#include "tests/support/user_server.h"

namespace testing_support {

namespace {

using Answer = ProtocolServer::Answer;

Answer code(int value) { return codeAnswer(value); }

}  // namespace

// The handler captures this, so this object must live while the server may call it.
UserServer::UserServer(ProtocolServer& server) : server_(server) {
    server.respond(kPath, [this](const ProtocolServer::Received& request) { return answer(request); });
}

UserServer::~UserServer() { server_.script(kPath, Answer::status(404)); }

// userId 0 takes the next id, starting at 2^32 + 7 = 4294967303; an existing number is
// overwritten.
void UserServer::addAccount(const std::string& tel, const std::string& digest, const std::string& nick,
                            int64_t userId) {
    std::lock_guard lock(mutex_);
    accounts_[tel] = {digest, nick, userId ? userId : nextUserId_++};
}

void UserServer::setCodeDescription(std::string text) {
    std::lock_guard lock(mutex_);
    codeDescription_ = std::move(text);
    tellCodes_ = false;
}

// With "Code " and code 1234, the code answer carries "Code 1234".
void UserServer::tellCodes(std::string text) {
    std::lock_guard lock(mutex_);
    codeDescription_ = std::move(text);
    tellCodes_ = true;
}

void UserServer::refuseNext(const std::string& op, int value, int times) {
    std::lock_guard lock(mutex_);
    refusals_.refuseNext(op, value, times);
}

void UserServer::forgetSessions() {
    std::lock_guard lock(mutex_);
    sessions_.forget();
}

std::map<std::string, UserServer::Account> UserServer::accounts() const {
    std::lock_guard lock(mutex_);
    return accounts_;
}

std::optional<std::string> UserServer::codeFor(const std::string& tel) const {
    std::lock_guard lock(mutex_);
    auto found = codes_.find(tel);
    if (found == codes_.end()) return std::nullopt;
    return found->second;
}

int UserServer::codesSent(const std::string& op, const std::string& tel) const {
    std::lock_guard lock(mutex_);
    auto found = codesSent_.find({op, tel});
    return found == codesSent_.end() ? 0 : found->second;
}

std::optional<std::string> UserServer::sessionOwner(const std::string& sessionId) const {
    std::lock_guard lock(mutex_);
    return sessions_.owner(sessionId);
}

std::vector<std::string> UserServer::operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

// The op is recorded before refusals are checked, so refused requests also appear in operations().
ProtocolServer::Answer UserServer::answer(const ProtocolServer::Received& request) {
    std::lock_guard lock(mutex_);
    const std::string op = request.parameter("op").value_or("");
    operations_.push_back(op);
    if (auto value = refusals_.take(op)) {
        if (*value < 0) return Answer::status(500);
        // Code 0 gives a map with only key 1 and no code key.
        if (*value == 0) return Answer::map(XValue::map({{1, XValue::text("no code")}}));
        return code(*value);
    }
    const std::string tel = request.parameter("tel").value_or("");
    const std::string pwd = request.parameter("pwd").value_or("");
    const std::string vc = request.parameter("vc").value_or("");
    const auto session = request.parameter("sessionid");

    // Codes count up from 1234 across all numbers; a new code replaces the number's earlier one.
    // Counts are kept per (op, number).
    auto newCode = [&](const std::string& number) {
        codes_[number] = std::to_string(nextCode_++);
        ++codesSent_[{op, number}];
        std::vector<std::pair<uint8_t, XValue>> pairs = {{0, XValue::integer(200)}};
        if (tellCodes_) pairs.push_back({2, XValue::text(codeDescription_ + codes_[number])});
        else if (!codeDescription_.empty()) pairs.push_back({2, XValue::text(codeDescription_)});
        return Answer::map(XValue::map(std::move(pairs)));
    };
    // A number without a code never matches, whatever vc holds.
    auto codeMatches = [&](const std::string& number) {
        auto found = codes_.find(number);
        return found != codes_.end() && found->second == vc;
    };
    // The answer holds key 0 = 200, 2 = session id, 3 = nick when set, 4 = user id and 5 = 7200.
    auto newSession = [&](const std::string& number) {
        // One session per account: the earlier ones were logged in elsewhere.
        const std::string id = sessions_.open(number);
        const Account& account = accounts_[number];
        std::vector<std::pair<uint8_t, XValue>> pairs = {{0, XValue::integer(200)}, {2, XValue::text(id)}};
        if (!account.nick.empty()) pairs.push_back({3, XValue::text(account.nick)});
        pairs.push_back({4, XValue::integer(account.userId)});
        pairs.push_back({5, XValue::integer(7200)});
        return Answer::map(XValue::map(std::move(pairs)));
    };
    // The number of a valid session, or the refusal for it.
    std::optional<Answer> refusal;
    std::string owner;
    // On success owner holds the session's number; on failure refusal holds the code the session
    // store gives.
    auto checkSession = [&] {
        if (auto number = sessions_.owner(session)) {
            owner = *number;
            return true;
        }
        refusal = code(sessions_.refusal(session));
        return false;
    };

    // A registration code is only for a free number.
    if (op == "bc") {
        if (accounts_.count(tel)) return code(400);
        return newCode(tel);
    }
    // A reset code is only for a known number.
    if (op == "rc") {
        if (!accounts_.count(tel)) return code(403);
        return newCode(tel);
    }
    if (op == "cr") {
        if (accounts_.count(tel)) return code(400);
        if (!codeMatches(tel)) return code(402);
        // The code is erased once used, so it cannot be used a second time.
        codes_.erase(tel);
        accounts_[tel] = {pwd, "", nextUserId_++};
        return newSession(tel);
    }
    if (op == "li") {
        auto found = accounts_.find(tel);
        if (found == accounts_.end()) return code(403);
        if (found->second.digest != pwd) return code(404);
        return newSession(tel);
    }
    if (op == "rp") {
        auto found = accounts_.find(tel);
        if (found == accounts_.end()) return code(403);
        if (!codeMatches(tel)) return code(402);
        codes_.erase(tel);
        found->second.digest = pwd;
        return code(200);
    }
    if (op == "lo") {
        if (!checkSession()) return *refusal;
        sessions_.close(*session);
        return code(200);
    }
    // The nick is URL-decoded before comparing. Only another account's nick conflicts (401);
    // repeating one's own nick succeeds.
    if (op == "un") {
        if (!checkSession()) return *refusal;
        const std::string nick = urlDecoded(request.parameter("nick").value_or(""));
        for (const auto& [number, account] : accounts_)
            if (number != owner && account.nick == nick) return code(401);
        accounts_[owner].nick = nick;
        return code(200);
    }
    if (op == "up") {
        if (!checkSession()) return *refusal;
        // The old password digest must match the one stored, or the answer is 405.
        if (accounts_[owner].digest != request.parameter("oldpwd").value_or("")) return code(405);
        accounts_[owner].digest = pwd;
        return code(200);
    }
    // Change of number: the new tel must be free and match its code, and pwd must equal the
    // current digest. The account and its sessions then move to the new number, so the session
    // stays valid.
    if (op == "ut") {
        if (!checkSession()) return *refusal;
        if (accounts_.count(tel)) return code(400);
        if (!codeMatches(tel)) return code(402);
        if (accounts_[owner].digest != pwd) return code(404);
        codes_.erase(tel);
        Account moved = accounts_[owner];
        accounts_.erase(owner);
        accounts_[tel] = moved;
        sessions_.moveOwner(owner, tel);
        return code(200);
    }
    // Any other op, including a missing one, gets 406.
    return code(406);
}

}  // namespace testing_support
