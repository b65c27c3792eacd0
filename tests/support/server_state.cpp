/*
 * Shared helpers of the test servers: URL decoding, answers that carry only a code, refusals
 * scripted per operation name, and sessions keyed by id, each with an owner.
 */
#include "tests/support/server_state.h"

#include <cstdlib>

namespace testing_support {

std::string urlDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a '%' with two characters after it is decoded, so "a%20b" gives "a b"; a '%' among
        // the last two characters is copied as is.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

ProtocolServer::Answer codeAnswer(int code) {
    return ProtocolServer::Answer::map(XValue::map({{0, XValue::integer(code)}}));
}

// A new refusal for the same operation replaces any left over from before.
void ScriptedRefusals::refuseNext(const std::string& op, int code, int times) { refusals_[op] = {code, times}; }

std::optional<int> ScriptedRefusals::take(const std::string& op) {
    auto refusal = refusals_.find(op);
    if (refusal == refusals_.end()) return std::nullopt;
    const int code = refusal->second.first;
    // The count drops on each take, and at zero or below the entry is removed. So times 2 refuses
    // twice and a third take returns nothing, while a times of 0 still refuses once.
    if (--refusal->second.second <= 0) refusals_.erase(refusal);
    return code;
}

std::string ServerSessions::open(const std::string& owner) {
    // Opening a session ends every other session of the same owner and remembers those ids, so
    // later requests with them get 301.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (it->second == owner) {
            endedElsewhere_.insert(it->first);
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
    // The counter keeps rising even after forget, so ids are never reused.
    const std::string id = "S" + std::to_string(next_++);
    sessions_[id] = owner;
    return id;
}

void ServerSessions::add(const std::string& id, const std::string& owner) { sessions_[id] = owner; }

std::optional<std::string> ServerSessions::owner(const std::optional<std::string>& id) const {
    if (!id) return std::nullopt;
    auto found = sessions_.find(*id);
    if (found == sessions_.end()) return std::nullopt;
    return found->second;
}

int ServerSessions::refusal(const std::optional<std::string>& id) const {
    // Without an id, or for ids closed or never known, the refusal is 300.
    return id && endedElsewhere_.count(*id) ? 301 : 300;
}

// Closing does not add the id to the ended-elsewhere set, so refusal gives it 300 unless it was
// already there.
void ServerSessions::close(const std::string& id) { sessions_.erase(id); }

void ServerSessions::forget() {
    sessions_.clear();
    endedElsewhere_.clear();
}

void ServerSessions::moveOwner(const std::string& from, const std::string& to) {
    for (auto& [id, owner] : sessions_)
        if (owner == from) owner = to;
}

}  // namespace testing_support
