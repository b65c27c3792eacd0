// The account requests: their parameter texts logged in and out, how answers are read, the
// password digest, and the loopback user server they are sent to.
#include "account/requests/account_manage_request.h"

#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "context/auxiliary_func.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/user_server.h"

namespace {

using namespace request_testing;

// Fixture over RequestTest whose helpers switch the session on or off and send one request, then
// return what the loopback server received. Every request built with make() reports into the same
// listener.
class AccountRequestTest : public RequestTest {
protected:
    // Sets the session id straight on the context's user info. nullopt means logged out; an empty
    // string still counts as a session, as the last case of the first test shows.
    void logIn(std::optional<std::string> session) { context->userInfo()->sessionId = std::move(session); }

    // Sends the request, waits for its answer and gives the text the server received after "&op=".
    std::string sent(AccountManageRequest& request) {
        // The count is taken before the send so that an entry left over from an earlier request is
        // not mistaken for this one. If no new entry arrives, the helper returns "?", which no
        // expected text matches.
        const size_t before = server.receivedCount("/melon/user");
        // Cleared so that the wait ends only on this request's answer, and so that tests can read
        // results.at(0) as the result of this send.
        listener->results.clear();
        request.sendRequest();
        EXPECT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        const auto all = server.received("/melon/user");
        if (all.size() <= before) return "?";
        const std::string text = all.back().parameterText.value_or("");
        // Only the tail is returned, but the whole text is kept so that callers can check the
        // common part before "&op=".
        lastText = text;
        return text.substr(text.find("&op="));
    }
    template <class R>
    std::shared_ptr<R> make() {
        // Every request shares the fixture's listener, and its finished action forwards to
        // Listener::finished.
        return std::make_shared<R>(listener, requestAction(listener, &Listener::finished));
    }
    // The full parameter text of the latest send that reached the server; it is left as it was
    // when the helper returns "?".
    std::string lastText;
};

TEST_F(AccountRequestTest, ParameterTextsOfTheNineOperations) {
    server.script("/melon/user", Answer::map(responseMap(200)));
    // A position is set so that the missing position keys checked below show that the requests
    // leave it out, and not merely that none was known.
    setDeviceLocation({116.5f, 39.75f});  // never sent by an account request
    auto bc = make<VerifyCodeRequest>();
    bc->tel = "15400000000";
    auto rc = make<VerifyCodeForResetRequest>();
    rc->tel = "15400000001";
    auto cr = make<CreateAccountRequest>();
    // The commas chain the assignments in one statement.
    cr->tel = "15400000002", cr->pwd = "d1", cr->vc = "12";
    auto crNick = make<CreateAccountRequest>();
    crNick->tel = "15400000002", crNick->pwd = "d1", crNick->vc = "12", crNick->nick = "%E5%B0%8F";
    auto un = make<ModifyNickRequest>();
    un->nick = "%E5%B0%8F";
    auto up = make<ModifyPasswordRequest>();
    up->oldPwd = "o1", up->pwd = "n1";
    auto ut = make<ModifyPhoneNumRequest>();
    ut->tel = "15490000000", ut->vc = "7", ut->pwd = "p1";
    auto rp = make<ResetPasswordRequest>();
    rp->tel = "15400000003", rp->pwd = "p2", rp->vc = "99";
    auto li = make<LogInRequest>();
    li->tel = "15400000004", li->pwd = "p3";
    auto lo = make<LogOutRequest>();
    li->tel = "15400000004";

    struct Case {
        AccountManageRequest* request;
        std::string loggedOut, loggedIn;  // loggedIn: with the session "S&9"
    };
    // The session is placed differently by operation: right after op for un, at the end for up, ut
    // and lo, and not at all for bc, rc, cr, rp and li. "S&9" travels as "S%269", so its '&' does
    // not split the parameters.
    const std::vector<Case> cases = {
        {bc.get(), "&op=bc&tel=15400000000", "&op=bc&tel=15400000000"},
        {rc.get(), "&op=rc&tel=15400000001", "&op=rc&tel=15400000001"},
        {cr.get(), "&op=cr&tel=15400000002&pwd=d1&vc=12", "&op=cr&tel=15400000002&pwd=d1&vc=12"},
        {crNick.get(), "&op=cr&tel=15400000002&pwd=d1&vc=12&nick=%E5%B0%8F",
         "&op=cr&tel=15400000002&pwd=d1&vc=12&nick=%E5%B0%8F"},
        {un.get(), "&op=un&nick=%E5%B0%8F", "&op=un&sessionid=S%269&nick=%E5%B0%8F"},
        {up.get(), "&op=up&oldpwd=o1&pwd=n1", "&op=up&oldpwd=o1&pwd=n1&sessionid=S%269"},
        {ut.get(), "&op=ut&tel=15490000000&vc=7&pwd=p1", "&op=ut&tel=15490000000&vc=7&pwd=p1&sessionid=S%269"},
        {rp.get(), "&op=rp&tel=15400000003&pwd=p2&vc=99", "&op=rp&tel=15400000003&pwd=p2&vc=99"},
        {li.get(), "&op=li&tel=15400000004&pwd=p3", "&op=li&tel=15400000004&pwd=p3"},
        {lo.get(), "&op=lo", "&op=lo&sessionid=S%269"},
    };
    // The same request objects are sent twice, logged out first and then logged in, so each pass
    // checks a fresh parameter text and not one cached from the previous send.
    for (bool in : {false, true}) {
        logIn(in ? std::optional<std::string>("S&9") : std::nullopt);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.loggedOut + (in ? " logged in" : " logged out"));
            EXPECT_EQ(sent(*c.request), in ? c.loggedIn : c.loggedOut);
            // The common part, version 13, action "u", and no position at all.
            EXPECT_NE(lastText.find("&at=u&v=13&sg=25&lac=2255&ci=20582&sv=1&ss=82&c="), std::string::npos);
            // In every text "&lt=2" comes directly before the operation.
            EXPECT_NE(lastText.find("&lt=2&op="), std::string::npos);
            for (const char* position : {"&lc=", "&lx=", "&ly="})
                EXPECT_EQ(lastText.find(position), std::string::npos) << position;
        }
    }
    // An empty session id is a session: it is sent.
    logIn(std::string());
    EXPECT_EQ(sent(*lo), "&op=lo&sessionid=");
}

// Integer-keyed answer maps are read into a LogInResult and a VerifyCodeResult. Key 0 holds the
// code, 1 the description, 2 the session id (which is also the verify result's description), 3 the
// nick, 4 the user id and 5 the timeout.
TEST_F(AccountRequestTest, AnswersAreReadIntoTheResultOfTheirKind) {
    struct Case {
        const char* name;
        XValue answer;
        int code;
        std::optional<std::string> des, sessionId, nick, description;
        int64_t userId, timeout;
    };
    // 2^32 + 5 = 4294967301. The user id keeps all 64 bits, while the code keeps only the low 32:
    // 2^32 + 200 reads as 200 in the last case.
    const int64_t big = (int64_t{1} << 32) + 5;
    const std::vector<Case> cases = {
        {"only key 0 = 403", XValue::map({{0, XValue::integer(403)}}), 403, {}, {}, {}, {}, 0, 0},
        {"a whole session", XValue::map({{0, XValue::integer(200)}, {1, XValue::text("好")},
                                         {2, XValue::text("S1")}, {3, XValue::text("小明")},
                                         {4, XValue::integer(big)}, {5, XValue::integer(7200)}}),
         200, "好", "S1", "小明", "S1", big, 7200},
        {"a key given twice: the later wins", XValue::map({{0, XValue::integer(500)}, {2, XValue::text("A")},
                                                          {0, XValue::integer(200)}, {2, XValue::text("B")}}),
         200, {}, "B", {}, "B", 0, 0},
        {"wrong kinds are skipped", XValue::map({{0, XValue::text("200")}, {1, XValue::integer(3)},
                                                 {2, XValue::integer(4)}, {4, XValue::text("9")}}),
         0, {}, {}, {}, {}, 0, 0},
        {"an empty map", XValue::map({}), 0, {}, {}, {}, {}, 0, 0},
        {"the code's low 32 bits", XValue::map({{0, XValue::integer((int64_t{1} << 32) + 200)}}), 200, {}, {}, {}, {}, 0, 0},
    };
    auto li = make<LogInRequest>();
    auto bc = make<VerifyCodeRequest>();
    // Each case scripts the answer once; both requests are then sent and read from that same
    // answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/melon/user", Answer::map(c.answer));
        sent(*li);
        // The cast checks that each request produces a result of its own kind.
        auto login = std::dynamic_pointer_cast<LogInResult>(listener->results.at(0));
        ASSERT_TRUE(login);
        EXPECT_EQ(login->responseCode(), c.code);
        EXPECT_EQ(login->responseDes, c.des);
        EXPECT_EQ(login->sessionId, c.sessionId);
        EXPECT_EQ(login->nick, c.nick);
        EXPECT_EQ(login->userId(), c.userId);
        EXPECT_EQ(login->timeout(), c.timeout);
        sent(*bc);
        auto code = std::dynamic_pointer_cast<VerifyCodeResult>(listener->results.at(0));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->responseCode(), c.code);
        EXPECT_EQ(code->descriptionStr, c.description);
    }
    // A second send starts from a fresh result: nothing of the first answer is left.
    server.script("/melon/user", Answer::map(cases[1].answer));
    sent(*li);
    auto first = std::dynamic_pointer_cast<LogInResult>(listener->results.at(0));
    server.script("/melon/user", Answer::map(XValue::map({{0, XValue::integer(404)}})));
    sent(*li);
    auto second = std::dynamic_pointer_cast<LogInResult>(listener->results.at(0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->responseCode(), 404);
    EXPECT_FALSE(second->sessionId);
    EXPECT_EQ(first->sessionId, "S1");
}

// Every try is answered with status 500. Three requests reach the server, and the listener hears
// exactly once, with a null result.
TEST_F(AccountRequestTest, TransportFailureGivesNothingAfterTheRetries) {
    server.script("/melon/user", Answer::status(500));
    auto li = make<LogInRequest>();
    sent(*li);
    EXPECT_EQ(listener->results, std::vector<std::shared_ptr<RequestResult>>{nullptr});
    EXPECT_EQ(server.receivedCount("/melon/user"), 3u);
}

TEST(PasswordDigest, IsTakenOverAsManyUtf8BytesAsTheTextHasUtf16Units) {
    // ASCII: every byte. "密码ab" has 4 units: the digest covers "密" and the first byte of
    // "码", so every password that starts so digests alike. "😀abc" has 5 units: "😀a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc_123", "5001bb8bbc319f44083f121452b480400657668a"},
        {"密码ab", "974d94f43dfc49d6578801d8b3ba59aad024f502"},
        {"密码xy", "974d94f43dfc49d6578801d8b3ba59aad024f502"},
        {"😀abc", "d91fef6a89159e4d555fcec60c4fffa720bbf268"},
    };
    // sha1 returns an optional, so each digest is compared as text.
    for (const auto& [password, digest] : cases) EXPECT_EQ(AuxiliaryFunc::sha1(password), digest) << password;
    // An empty password gives no digest at all.
    EXPECT_FALSE(AuxiliaryFunc::sha1(std::string()));
}

}  // namespace
