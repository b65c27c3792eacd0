// The requests of the user server: registration, codes, login and logout, password, number
// and nickname changes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/records/account_manage_result.h"
#include "protocol/base_request.h"

// Version 13, action type "u", posted to the user-centre URL of the server list, taken again
// at every send. An account request never carries the device position: its location part is
// "&lt=2" alone. Every send starts from a fresh, empty result.
class AccountManageRequest : public BaseRequest {
public:
    static constexpr int kVersion = 13;

    AccountManageRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction,
                         std::string op);

    const std::string& getOp() const { return op; }
    void setOp(std::string value) { op = std::move(value); }

    std::shared_ptr<AccountManageResult> accountResult() const {
        return std::dynamic_pointer_cast<AccountManageResult>(result());
    }

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void setLocationPara() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
    // The class's own pieces after "&op=".
    virtual void appendOwnPara() {}
    virtual std::shared_ptr<AccountManageResult> makeResult() const = 0;

    // "&name=value" with the value as given; an "&" in it cannot start another parameter.
    void appendPara(const char* name, const std::optional<std::string>& value);
    // "&sessionid=…" while a user is logged in.
    void appendSessionPara();

    std::string op;
};

// Asks for a registration code by SMS ("bc").
class VerifyCodeRequest : public AccountManageRequest {
public:
    explicit VerifyCodeRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "bc") {}
    std::optional<std::string> tel;

protected:
    VerifyCodeRequest(std::weak_ptr<void> delegate, FinishedRequestAction action, std::string op)
        : AccountManageRequest(std::move(delegate), std::move(action), std::move(op)) {}
    void appendOwnPara() override { appendPara("tel", tel); }
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<VerifyCodeResult>();
    }
};

// Asks for a password-reset code by SMS ("rc").
class VerifyCodeForResetRequest : public VerifyCodeRequest {
public:
    explicit VerifyCodeForResetRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : VerifyCodeRequest(std::move(delegate), std::move(action), "rc") {}

protected:
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<VerifyCodeForResetResult>();
    }
};

// Creates an account ("cr"); a nickname only when set.
class CreateAccountRequest : public AccountManageRequest {
public:
    explicit CreateAccountRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "cr") {}
    std::optional<std::string> tel, pwd, vc, nick;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<CreateAccountResult>();
    }
};

// Changes the nickname ("un"); `nick` is URL-encoded by its caller.
class ModifyNickRequest : public AccountManageRequest {
public:
    explicit ModifyNickRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "un") {}
    std::optional<std::string> nick;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<ModifyNickResult>();
    }
};

// Changes the password ("up").
class ModifyPasswordRequest : public AccountManageRequest {
public:
    explicit ModifyPasswordRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "up") {}
    std::optional<std::string> oldPwd, pwd;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<ModifyPasswordResult>();
    }
};

// Moves the account to another number ("ut").
class ModifyPhoneNumRequest : public AccountManageRequest {
public:
    explicit ModifyPhoneNumRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "ut") {}
    std::optional<std::string> tel, vc, pwd;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<ModifyPhoneNumResult>();
    }
};

// Sets a new password with a reset code ("rp").
class ResetPasswordRequest : public AccountManageRequest {
public:
    explicit ResetPasswordRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "rp") {}
    std::optional<std::string> tel, pwd, vc;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<ResetPasswordResult>();
    }
};

// Logs in ("li").
class LogInRequest : public AccountManageRequest {
public:
    explicit LogInRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "li") {}
    std::optional<std::string> tel, pwd;

protected:
    void appendOwnPara() override;
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<LogInResult>();
    }
};

// Logs out ("lo").
class LogOutRequest : public AccountManageRequest {
public:
    explicit LogOutRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction action = {})
        : AccountManageRequest(std::move(delegate), std::move(action), "lo") {}

protected:
    void appendOwnPara() override { appendSessionPara(); }
    std::shared_ptr<AccountManageResult> makeResult() const override {
        return std::make_shared<LogOutResult>();
    }
};
