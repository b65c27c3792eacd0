// The answers of the user server: code and text, the code's extra text, and a new session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/request_result.h"
#include "protocol/xobject.h"

// Key 0 the response code (its low 32 bits), key 1 the server's text. Pairs are read in order,
// so a key given twice keeps its later value; values of another kind than the key's are skipped.
class AccountManageResult : public RequestResult {
public:
    virtual void parseResultWithXmap(const Xmap& map);

    int responseCode() const { return responseCode_; }
    std::optional<std::string> responseDes;

protected:
    virtual void parsePair(const XkeyValuePair& pair);

private:
    int responseCode_ = 0;
};

// Adds key 2: an extra text about the code that was sent, shown after the confirmation.
class VerifyCodeResult : public AccountManageResult {
public:
    std::optional<std::string> descriptionStr;

protected:
    void parsePair(const XkeyValuePair& pair) override;
};

class VerifyCodeForResetResult : public VerifyCodeResult {};

// A new login session: key 2 the session id, 3 the nickname, 4 the user id, 5 the time-out
// (both 64-bit).
class SessionResult : public AccountManageResult {
public:
    std::optional<std::string> sessionId;
    std::optional<std::string> nick;
    int64_t userId() const { return userId_; }
    int64_t timeout() const { return timeout_; }

protected:
    void parsePair(const XkeyValuePair& pair) override;

private:
    int64_t userId_ = 0;
    int64_t timeout_ = 0;
};

class CreateAccountResult : public SessionResult {};
class LogInResult : public SessionResult {};

class ModifyNickResult : public AccountManageResult {};
class ModifyPasswordResult : public AccountManageResult {};
class ModifyPhoneNumResult : public AccountManageResult {};
class ResetPasswordResult : public AccountManageResult {};
class LogOutResult : public AccountManageResult {};
