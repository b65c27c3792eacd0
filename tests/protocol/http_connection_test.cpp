/*
 * Tests HttpConnection against a loopback server on the main run loop. It covers the GET and POST
 * forms, the headers each sends, how the answer reaches the delegate, the failure paths with their
 * bounds, and the network activity counter. A connection is built from a delegate and three
 * callbacks, for finish, failure and data. Each send starts one request, and a second send or a
 * cancel drops the one running. The counter rises when a request starts and falls once when it
 * ends by any path, while the Recorder logs the order of calls for each test to check.
 */
#include "protocol/http_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/application_helper.h"
#include "kit/runloop/run_loop.h"
#include "protocol/images/find_image_request.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::LoopbackServer;

// Real seconds; only reached when something is broken. Generous: under the sanitizers on a busy
// machine an endless answer up to its 16 MB bound took more than 10 s.
constexpr double kWait = 60;

// These two convert between text and the byte vectors the connection sends and reports.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// A delegate that records what reaches it.
struct Recorder {
    // Callback names in the order they arrived.
    std::vector<std::string> events;
    // Every data chunk joined, to compare with the whole answer.
    std::string chunks;
    std::string finishedBody;
    void finish(HttpConnection&, const std::vector<uint8_t>& body) {
        events.push_back("finish");
        finishedBody = text(body);
    }
    void fail(HttpConnection&) { events.push_back("fail"); }
    void data(HttpConnection&, const std::vector<uint8_t>& chunk) {
        events.push_back("data");
        chunks += text(chunk);
    }
};

class HttpConnectionTest : public ::testing::Test {
protected:
    // The time-out test advances this clock instead of waiting in real time.
    kit::VirtualClock clock;
    kit::RunLoop& loop = kit::RunLoop::main();
    LoopbackServer server;
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::unique_ptr<HttpConnection> connection = HttpConnection::create(
        delegate, &Recorder::finish, &Recorder::fail, &Recorder::data);
    // Taken at construction, so counter() measures only this test's requests whatever the global
    // count was before.
    const int counterBefore = ApplicationHelper::networkActivityCount();

    // A finish or a fail marks the end of a request; data events alone do not.
    bool ended() const {
        for (const auto& e : delegate->events)
            if (e == "finish" || e == "fail") return true;
        return false;
    }
    // Runs the loop until an end is seen, failing the test after kWait real seconds.
    void waitForEnd() { ASSERT_TRUE(loop.runUntil([&] { return ended(); }, kWait)); }
    int counter() const { return ApplicationHelper::networkActivityCount() - counterBefore; }
};

TEST_F(HttpConnectionTest, GetAppendsParametersAndDeliversTheWholeBodyOnFinish) {
    server.answer("/x", 200, "whole body");
    // Both with and without parameters: parameters are appended after '?', and none means no '?'.
    for (std::optional<std::string> params : {std::optional<std::string>("a=1"),
                                              std::optional<std::string>()}) {
        delegate->events.clear();
        connection->asyncGet(server.url("/x"), params);
        // The counter rises at the moment of sending, before the loop runs.
        EXPECT_EQ(counter(), 1);
        waitForEnd();
        EXPECT_EQ(delegate->events, std::vector<std::string>{"finish"});  // no chunks for GET
        EXPECT_EQ(delegate->finishedBody, "whole body");
        EXPECT_EQ(server.requests().back().target, params ? "/x?a=1" : "/x");
        EXPECT_EQ(connection->statusCode(), 200);
        EXPECT_FALSE(connection->hasError());
        EXPECT_NE(connection->request(), nullptr);  // kept after it ended
        EXPECT_EQ(counter(), 0);
    }
    connection->asyncGet("", std::string("a=1"));  // no URL: nothing happens
    EXPECT_EQ(counter(), 0);
    // Two requests, one per pass of the loop; the empty URL added none.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(HttpConnectionTest, PostHeadersFollowTheEncryptionFlag) {
    server.answer("/p", 200, "answer");
    struct Case {
        bool encrypted;
        std::optional<std::string> tag;
        std::string body;
        std::string contentType;
        std::string serviceType;  // empty: header absent
    };
    // The body is sent as given in every case; encryption picks the content type, and the service
    // type header appears only when encrypted and given a tag.
    const std::vector<Case> cases = {
        {true, "lakers", "cipher", "multipart/form-data", "lakers"},
        {true, std::nullopt, "cipher", "multipart/form-data", ""},
        {false, "lakers", "a=1&b=2", "application/x-www-form-urlencoded", ""},
        {true, "lakers", "", "multipart/form-data", "lakers"},  // empty body: headers still sent
    };
    for (const Case& c : cases) {
        delegate->events.clear();
        delegate->chunks.clear();
        connection->asyncPost(server.url("/p"), bytes(c.body), c.encrypted, c.tag);
        waitForEnd();
        auto seen = server.requests().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.header("Content-Type"), c.contentType);
        EXPECT_EQ(seen.hasHeader("qxServiceType"), !c.serviceType.empty());
        EXPECT_EQ(seen.header("qxServiceType"), c.serviceType);
        // The answer came in chunks; the finish action's body carries nothing.
        EXPECT_EQ(delegate->chunks, "answer");
        EXPECT_EQ(delegate->events.back(), "finish");
        EXPECT_EQ(delegate->finishedBody, "");
    }
}

TEST_F(HttpConnectionTest, ImagePostSendsTheMultipartBoundary) {
    server.answer("/img", 200, "ok");
    const std::string body = "--B\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nJPEG\r\n--B--\r\n";
    // The boundary is added to the content type in both modes; only the service type header
    // depends on encryption.
    for (bool encrypted : {true, false}) {
        delegate->events.clear();
        connection->asyncImagePost(server.url("/img"), bytes(body), "B", encrypted,
                                   std::string("lakers"));
        waitForEnd();
        auto seen = server.requests().back();
        EXPECT_EQ(seen.body, body);
        EXPECT_EQ(seen.header("Content-Type"), "multipart/form-data; boundary=B");
        EXPECT_EQ(seen.header("Content-Encoding"), "UTF-8");
        EXPECT_EQ(seen.hasHeader("qxServiceType"), encrypted);
    }
}

TEST_F(HttpConnectionTest, ErrorStatusFailsWithoutChunks) {
    server.answer("/missing", 404, "not here");
    // GET and POST share the error path: no data event even for the POST, and the body is not
    // delivered.
    for (bool post : {false, true}) {
        delegate->events.clear();
        if (post)
            connection->asyncPost(server.url("/missing"), bytes("x"), true, std::string("lakers"));
        else
            connection->asyncGet(server.url("/missing"), std::nullopt);
        waitForEnd();
        EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
        EXPECT_EQ(connection->statusCode(), 404);
        EXPECT_TRUE(connection->hasError());
        // An error status gives these fixed texts, unlike transport failures, which leave the
        // message empty.
        EXPECT_EQ(connection->errorMessage(), "Server responded with an error");
        EXPECT_EQ(connection->errorDetail(), "not found");
        EXPECT_EQ(counter(), 0);
    }
}

// Peers that never stop sending: each kind of answer fails at its own bound, through the failure
// callbacks, and what came is not kept past it.
TEST_F(HttpConnectionTest, AnswersThatNeverEndFailAtTheirKindsBound) {
    // Past every bound, so a client without one sees the server give up instead.
    auto sent = server.answerEndlessly("/endless", size_t{320} << 20);
    for (bool post : {true, false}) {
        SCOPED_TRACE(post ? "protocol answer" : "plain GET");
        delegate->events.clear();
        delegate->chunks.clear();
        if (post)
            connection->asyncPost(server.url("/endless"), bytes("x"), true, std::string("lakers"));
        else
            connection->asyncGet(server.url("/endless"), std::nullopt);
        ASSERT_NO_FATAL_FAILURE(waitForEnd());
        ASSERT_FALSE(delegate->events.empty());
        EXPECT_EQ(delegate->events.back(), "fail");
        // Hitting a bound fails with an empty message and a detail containing "larger than", as
        // other transport failures do.
        EXPECT_EQ(connection->errorMessage(), "");
        EXPECT_NE(connection->errorDetail().find("larger than"), std::string::npos)
            << connection->errorDetail();
        // What was delivered before the failure stays within kMaxAnswerBytes.
        EXPECT_LE(delegate->chunks.size(), HttpConnection::kMaxAnswerBytes);
        EXPECT_EQ(counter(), 0);
    }

    // Outer optional: whether the callback ran; inner: the picture, empty when the request failed.
    std::optional<std::optional<std::vector<uint8_t>>> picture;
    auto owner = std::make_shared<int>(0);
    auto image = FindImageRequest::initWithDelegate(
        owner, [&](FindImageRequest&, const std::optional<std::vector<uint8_t>>& got) {
            picture = got;
        });
    image->setRequestUrl(server.url("/endless"));
    // Reading the counter before sending isolates the bytes written for the image request.
    const size_t before = *sent;
    image->sendRequest();
    ASSERT_TRUE(loop.runUntil([&] { return picture.has_value(); }, kWait));
    EXPECT_FALSE(*picture);
    // The picture's own bound, well under a protocol answer's (the rest is socket buffers).
    EXPECT_LT(*sent - before, FindImageRequest::kMaxPictureBytes + (size_t{8} << 20));
}

TEST_F(HttpConnectionTest, TransportFailuresFailWithAnEmptyMessageAndADetail) {
    // The first path ends its answer early; the second never answers until released.
    server.answerCutShort("/cut", "partial", 500);
    server.hold("/held");
    connection->asyncGet(server.url("/cut"), std::nullopt);
    waitForEnd();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
    EXPECT_TRUE(connection->hasError());
    EXPECT_EQ(connection->errorMessage(), "");
    EXPECT_FALSE(connection->errorDetail().empty());
    EXPECT_EQ(counter(), 0);

    // A silent server: the time-out passes on the loop's clock.
    delegate->events.clear();
    // 600 seconds on the virtual clock; the steps below move past that bound without real waiting.
    connection->setTimeOutSeconds(600);
    connection->asyncPost(server.url("/held"), bytes("x"), false, std::nullopt);
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    // Jumping to 590 and then stepping one second at a time, with a short real wait per step, lets
    // the loop notice the time-out after about ten steps; the 1000-step cap stops a broken
    // time-out from looping forever.
    clock.advance(590);
    for (int step = 0; step < 1000 && !ended(); ++step) {
        clock.advance(1);
        loop.runUntil([&] { return ended(); }, kWait / 1000);
    }
    // The final wait covers an end that arrived after the last step.
    waitForEnd();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
    EXPECT_EQ(counter(), 0);
}

TEST_F(HttpConnectionTest, ASecondSendCancelsTheFirstWithoutCallbacks) {
    server.hold("/held");
    server.answer("/ok", 200, "second");
    connection->asyncGet(server.url("/held"), std::nullopt);
    // Waiting until the server holds the first request makes sure it was really sent before it is
    // replaced.
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    auto first = connection->request();
    connection->asyncGet(server.url("/ok"), std::nullopt);
    // The counter stays at 1, so it was lowered for the first request as the second raised it.
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(counter(), 1);
    waitForEnd();
    // Releasing the held answer and running the loop once gives any late callback from the first
    // request a chance to show; none must.
    server.releaseHeld();
    loop.runUntil([] { return false; }, 0);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"finish"});
    EXPECT_EQ(delegate->finishedBody, "second");
    EXPECT_EQ(counter(), 0);
}

TEST_F(HttpConnectionTest, CancelAndDestructionLowerTheCounterOnceAndCallNothing) {
    server.answer("/ok", 200, "body");
    server.hold("/held");

    connection->asyncGet(server.url("/held"), std::nullopt);
    EXPECT_EQ(counter(), 1);
    connection->cancel();
    EXPECT_EQ(counter(), 0);
    // Cancelling also drops the request object, unlike a normal end, which keeps it.
    EXPECT_EQ(connection->request(), nullptr);
    connection->cancel();  // nothing held: nothing changes
    EXPECT_EQ(counter(), 0);

    connection->asyncGet(server.url("/ok"), std::nullopt);
    waitForEnd();
    connection->cancel();  // it already ended: the counter is not lowered twice
    EXPECT_EQ(counter(), 0);

    delegate->events.clear();
    connection->asyncGet(server.url("/held"), std::nullopt);
    // Destroying the connection with a request in flight lowers the counter, and nothing is called
    // back once the answer is released.
    connection.reset();
    EXPECT_EQ(counter(), 0);
    server.releaseHeld();
    loop.runUntil([] { return false; }, 0);
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(HttpConnectionTest, NoCallbacksOnceTheDelegateIsGone) {
    server.answer("/ok", 200, "body");
    std::vector<std::string> calls;
    auto owner = std::make_shared<int>(0);
    // Built directly from a token and lambdas instead of a delegate object.
    HttpConnection c(
        owner, [&](HttpConnection&, const std::vector<uint8_t>&) { calls.push_back("finish"); },
        [&](HttpConnection&) { calls.push_back("fail"); },
        [&](HttpConnection&, const std::vector<uint8_t>&) { calls.push_back("data"); });
    c.asyncPost(server.url("/ok"), bytes("x"), true, std::string("lakers"));
    // The token is dropped while the request runs; the answer still arrives and sets the status,
    // but no lambda runs.
    owner.reset();
    // request() stays set after the end, so its running state marks completion here.
    ASSERT_TRUE(loop.runUntil([&] { return !c.request()->isRunning(); }, kWait));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(c.statusCode(), 200);
    EXPECT_EQ(counter(), 0);
}

}  // namespace
