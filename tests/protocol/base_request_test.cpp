/*
 * Exercises BaseRequest end to end against a scripted local server: the order of the parameter
 * text, enciphered and plain sends, repeats on failure by action type, falling back to a default
 * address, decoding damaged or compressed answers, cancellation, and uploads. ProbeRequest exposes
 * the protected query-building steps, appends its own piece to the text, and fills a ProbeResult's
 * responseCode from key 0 of the answer map. The fixture's probe() makes one that reports to the
 * shared listener. Most tests script a path, send, wait until the listener hears, then compare
 * what the server received with what the listener got; a nullptr result marks the failure path.
 */
#include "protocol/base_request.h"

#include <gtest/gtest.h>

#include "context/device_info.h"
#include "engine/map_engine.h"
#include "protocol/http_connection.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;

struct ProbeResult : RequestResult {
    // Starts at 0, so a result that decoding never filled can be told apart from a filled one.
    int64_t responseCode = 0;
};

// A request kind with one piece of its own, filling the response code.
class ProbeRequest : public BaseRequest {
public:
    using BaseRequest::BaseRequest;
    std::string ownPiece;

    // The test calls prepare() first, so the text is built on a freshly reset request.
    std::string parameterText() {
        createQueryPara();
        return requestParameter();
    }
    void prepare() { resetParaForNewRequest(); }
    // Lets a test check how many answer bytes the request held on to.
    size_t keptAnswerBytes() const { return serverData_.size(); }

protected:
    void createQueryPara() override {
        BaseRequest::createQueryPara();
        // Appended after the base text, so the own piece always ends the parameter text, as the
        // expected strings below show.
        requestParameter_ += ownPiece;
    }
    void resetParaForNewRequest() override {
        BaseRequest::resetParaForNewRequest();
        // Each reset installs a new ProbeResult, giving every send its own result object; the
        // damaged-answer test compares against exactly that object.
        setResult(std::make_shared<ProbeResult>());
    }
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>&) override {
        auto filled = std::static_pointer_cast<ProbeResult>(result());
        // If key 0 is absent, not an Xint, or no result is set, responseCode keeps its 0.
        if (auto code = map->get<Xint>(0); code && filled) filled->responseCode = code->value;
    }
};

class BaseRequestTest : public RequestTest {
protected:
    std::shared_ptr<ProbeRequest> probe(const std::string& at, const std::string& url) {
        auto r = std::make_shared<ProbeRequest>(listener, requestAction(listener, &Listener::finished));
        r->at = at;
        r->v = 13;
        r->requestUrl = url;
        return r;
    }
    std::string uuid() {
        // Falls back to "?" so a missing uuid shows as a mismatch instead of an empty match.
        return context->softSettingConfig()->getConfigStringValueFromKey("uuid").value_or("?");
    }
    bool heard() const { return !listener->results.empty(); }
};

TEST_F(BaseRequestTest, ParameterTextFollowsTheProtocolOrder) {
    makeContext(true);  // city ids come from the map engine
    const int beijing = context->mapEngine()->getCityIdFromLonLat({116.5f, 39.75f});
    const int other = context->mapEngine()->getCityIdFromLonLat({113.26f, 23.13f});
    ASSERT_GT(beijing, 0);
    ASSERT_GT(other, 0);
    ASSERT_NE(beijing, other);
    // c is the city chosen when the request is made, always beijing here, while lc follows the
    // device's position.
    const std::string common =
        "&v=13&sg=25&lac=2255&ci=20582&sv=1&ss=82&c=" + std::to_string(beijing) + "&clientuid=";
    struct Case {
        const char* name;
        std::string at;
        MapPoint device;
        std::string expected;  // after the device part
    };
    // lx/ly appear only when the device is in the request's city, and lc only once the device has
    // a fix. An empty at drops the "&at=" piece entirely.
    const std::vector<Case> cases = {
        {"device in the request's city", "s", {116.5f, 39.75f},
         "&at=s" + common + uuid() + "&lt=2&lc=" + std::to_string(beijing) +
             "&lx=116.500000&ly=39.750000&own=1"},
        {"single precision, six decimals", "s", {116.397773f, 39.75f},
         "&at=s" + common + uuid() + "&lt=2&lc=" + std::to_string(beijing) +
             "&lx=116.397774&ly=39.750000&own=1"},
        {"device in another city", "s", {113.26f, 23.13f},
         "&at=s" + common + uuid() + "&lt=2&lc=" + std::to_string(other) + "&own=1"},
        {"before the first fix", "s", {-1, -1}, "&at=s" + common + uuid() + "&lt=2&own=1"},
        {"no action type", "", {-1, -1}, common + uuid() + "&lt=2&own=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setDeviceLocation(c.device);
        auto r = probe(c.at, server.url("/p"));
        EXPECT_EQ(r->c, beijing);  // the selected city, at creation
        r->ownPiece = "&own=1";
        r->prepare();
        const std::string text = r->parameterText();
        const std::string device = context->deviceInfo()->baseParaStr();
        // The text must begin with the device's base string; only the rest is compared.
        ASSERT_EQ(text.rfind(device, 0), 0u);
        EXPECT_EQ(text.substr(device.size()), c.expected);
    }
}

// The scripted answer carries 200 at key 0, which becomes the responseCode checked at the end.
TEST_F(BaseRequestTest, TheServerReceivesTheEncipheredTextWithTheServiceTag) {
    server.script("/ruvarovir/local", Answer::map(responseMap(200)));
    auto r = probe("s", context->serverUrlList()->urlNewPoiTraffic);
    r->dsrc = "film&c=9";  // a server's value cannot add a parameter
    r->ddst = "H:1/2 中";   // values travel as typed
    r->sendRequest();
    EXPECT_TRUE(r->isLoading());
    ASSERT_TRUE(waitFor([&] { return heard(); }));
    EXPECT_FALSE(r->isLoading());
    auto received = server.received("/ruvarovir/local");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].seen.header("qxServiceType"), "lakers");
    EXPECT_EQ(received[0].seen.header("Content-Type"), "multipart/form-data");
    ASSERT_TRUE(received[0].parameterText);
    EXPECT_EQ(received[0].parameterText->rfind(context->deviceInfo()->baseParaStr(), 0), 0u);
    EXPECT_EQ(received[0].parameter("dsrc"), "film%26c=9");
    EXPECT_EQ(received[0].parameter("ddst"), "H:1/2 中");
    EXPECT_EQ(received[0].parameter("c"), "0");  // no map engine: no city
    auto result = std::dynamic_pointer_cast<ProbeResult>(listener->results.at(0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->responseCode, 200);
    // A first-time success leaves the repeat counter at 0.
    EXPECT_EQ(r->retryCount, 0);
}

// Plain mode skips the service header, sends form-urlencoded text, and keeps the v set just before
// sending.
TEST_F(BaseRequestTest, PlainModePostsTheFormText) {
    server.script("/suggest", Answer::map(responseMap(200)));
    auto r = probe("is", server.url("/suggest"));
    r->v = 2;
    r->queryWithPlainPara();
    ASSERT_TRUE(waitFor([&] { return heard(); }));
    auto received = server.received("/suggest");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received[0].seen.hasHeader("qxServiceType"));
    EXPECT_EQ(received[0].seen.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].parameter("at"), "is");
    EXPECT_EQ(received[0].parameter("v"), "2");
}

// How many times a failing request reaches the server, by action type.
TEST_F(BaseRequestTest, FailuresRepeatOnlyForTheSearchAndUserFamilies) {
    struct Case {
        std::string at;
        size_t sends;
    };
    // The s, d, b, t and u types reach the server three times (the first send plus two repeats);
    // all others send once. Both 500 and 404 count as failures.
    const std::vector<Case> cases = {{"s", 3}, {"d", 3}, {"b", 3}, {"t", 3}, {"u", 3},
                                     {"f", 1}, {"l", 1}, {"is", 1}, {"", 1}};
    const std::vector<Answer> failures = {Answer::status(500), Answer::status(404)};
    for (const auto& c : cases) {
        for (const auto& failure : failures) {
            SCOPED_TRACE("at=" + c.at + " status " + std::to_string(failure.httpStatus));
            server.script("/fail", failure);
            listener->results.clear();
            // Server counts accumulate across cases, so each case measures only its own
            // difference.
            const size_t before = server.receivedCount("/fail");
            auto r = probe(c.at, server.url("/fail"));
            r->sendRequest();
            ASSERT_TRUE(waitFor([&] { return heard(); }));
            EXPECT_EQ(server.receivedCount("/fail") - before, c.sends);
            // Whatever the number of sends, the delegate hears once, with nullptr.
            EXPECT_EQ(listener->results, std::vector<std::shared_ptr<RequestResult>>{nullptr});
            EXPECT_FALSE(r->isLoading());
        }
    }
}

TEST_F(BaseRequestTest, ASubstitutedAddressFallsBackToTheDefaultOnce) {
    server.script("/ruvarovir/local", Answer::status(500));
    server.script("/melon/user", Answer::status(500));
    auto& list = *context->serverUrlList();
    struct Case {
        std::string at;
        std::string* listUrl;
        std::string defaultUrl;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"s", &list.urlNewPoiTraffic, list.defaultUrlNewPoiTraffic(), "/ruvarovir/local"},
        {"u", &list.urlUserCenter, list.defaultUrlUserCenter(), "/melon/user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at=" + c.at);
        listener->results.clear();
        // A host from the bootstrap list that refuses every connection.
        *c.listUrl = ServerUrlList::composeServerUrl(ProtocolServer::refusedHost(), c.path);
        auto r = probe(c.at, *c.listUrl);
        r->sendRequest();
        ASSERT_TRUE(waitFor([&] { return heard(); }));
        // Once at the substitute, once at the default, then twice repeated.
        EXPECT_EQ(server.receivedCount(c.path), 3u);
        // The fallback rewrites both the shared list entry and the request's own URL to the
        // default.
        EXPECT_EQ(*c.listUrl, c.defaultUrl);
        EXPECT_EQ(r->requestUrl, c.defaultUrl);
        EXPECT_EQ(listener->results, std::vector<std::shared_ptr<RequestResult>>{nullptr});
        // Two repeats follow the move to the default address, matching the three arrivals counted
        // above.
        EXPECT_EQ(r->retryCount, 2);
        server.script(c.path, Answer::status(500));
        const size_t before = server.receivedCount(c.path);
        // A failed "f" request is not moved to the default, whatever its action type's URL.
        listener->results.clear();
        // The list entry now holds the default, so this request goes straight to the scripted path
        // and arrives once.
        auto f = probe("f", *c.listUrl);
        f->sendRequest();
        ASSERT_TRUE(waitFor([&] { return heard(); }));
        EXPECT_EQ(server.receivedCount(c.path) - before, 1u);
    }
}

TEST_F(BaseRequestTest, TransportFaultsAreFailures) {
    const std::vector<Answer> faults = {Answer::cutShort(responseMap(200))};
    for (const auto& fault : faults) {
        server.script("/cut", fault);
        listener->results.clear();
        const size_t before = server.receivedCount("/cut");
        auto r = probe("s", server.url("/cut"));
        r->sendRequest();
        ASSERT_TRUE(waitFor([&] { return heard(); }));
        // An answer cut short is handled like a failed status: three sends for an "s" request.
        EXPECT_EQ(server.receivedCount("/cut") - before, 3u);
        EXPECT_EQ(listener->results.back(), nullptr);
    }
}

// A server that never stops sending: each send fails at the answer's bound and the request takes
// the failure path (repeated, then nothing for the delegate), never keeping more than the bound.
TEST_F(BaseRequestTest, AnAnswerThatNeverEndsFailsAtItsBound) {
    // Past the bound, so a request without one sees the server give up instead.
    server.answerEndlessly("/endless", size_t{64} << 20);
    auto r = probe("s", server.url("/endless"));
    r->sendRequest();
    ASSERT_TRUE(waitFor([&] { return heard(); }));
    EXPECT_EQ(listener->results, std::vector<std::shared_ptr<RequestResult>>{nullptr});
    EXPECT_EQ(r->retryCount, 2);
    // The connection's error detail names the size limit; streaming it makes a failure message
    // readable.
    EXPECT_NE(r->httpConnection().errorDetail().find("larger than"), std::string::npos)
        << r->httpConnection().errorDetail();
    EXPECT_LE(r->keptAnswerBytes(), HttpConnection::kMaxAnswerBytes);
}

// Unlike transport failures, a damaged answer is not repeated, and the delegate gets the request's
// own result, unfilled, rather than nullptr.
TEST_F(BaseRequestTest, ADamagedAnswerHandsOverTheUnfilledResult) {
    struct Case {
        const char* name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"garbage", Answer::garbage()},
        {"truncated stream", Answer::truncated(responseMap(200))},
        {"empty body", Answer::raw({})},
        {"not a map", Answer::map(XValue::integer(200))},
        {"unknown tag", Answer::map(XValue::raw({0x55, 0x01}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/damaged", c.answer);
        listener->results.clear();
        const size_t before = server.receivedCount("/damaged");
        auto r = probe("s", server.url("/damaged"));
        r->sendRequest();
        ASSERT_TRUE(waitFor([&] { return heard(); }));
        ASSERT_EQ(listener->results.size(), 1u);
        // The very object the request made for this send, left as it was made.
        EXPECT_EQ(listener->results[0], r->result());
        auto result = std::dynamic_pointer_cast<ProbeResult>(listener->results[0]);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->responseCode, 0);
        EXPECT_EQ(server.receivedCount("/damaged") - before, 1u);  // not repeated
        EXPECT_FALSE(r->xMapResult());
        EXPECT_FALSE(r->isLoading());
    }
}

TEST_F(BaseRequestTest, GzipAnswersAreReadAsWellAsZlibOnes) {
    // Code 201 sets this answer apart from the 200 used elsewhere, proving the gzip body was
    // really decoded.
    server.script("/gz", Answer::map(responseMap(201), testing_support::AnswerCompression::gzip));
    auto r = probe("s", server.url("/gz"));
    r->sendRequest();
    ASSERT_TRUE(waitFor([&] { return heard(); }));
    auto result = std::dynamic_pointer_cast<ProbeResult>(listener->results.at(0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->responseCode, 201);
    ASSERT_TRUE(r->xMapResult());
}

TEST_F(BaseRequestTest, ACancelledOrReleasedRequestCallsNobody) {
    server.script("/q", Answer::map(responseMap(200)));
    enum class End { cancel, release, delegateGone };
    for (End end : {End::cancel, End::release, End::delegateGone}) {
        listener->results.clear();
        auto delegate = std::make_shared<Listener>();
        auto r = std::make_shared<ProbeRequest>(delegate, requestAction(delegate, &Listener::finished));
        r->at = "s";
        r->requestUrl = server.url("/q");
        r->sendRequest();
        // Waits until the answer is queued but not yet delivered, so each ending lands between
        // arrival and delivery.
        ASSERT_TRUE(waitForQueuedAnswer());  // the answer waits on the main loop
        std::weak_ptr<ProbeRequest> weak = r;
        if (end == End::cancel) r->cancelRequest();
        if (end == End::release) r.reset();
        if (end == End::delegateGone) delegate.reset();
        loop.runUntilIdle();
        if (delegate) {
            EXPECT_TRUE(delegate->results.empty());
        }
        if (end == End::cancel) {
            EXPECT_FALSE(r->isLoading());
        }
        // Cancelling or losing the delegate leaves r held by the test; only release lets the
        // request die.
        EXPECT_EQ(weak.expired(), end == End::release);
    }
    // A second send while the first is held answers only the second.
    server.script("/held", std::vector<Answer>{Answer::hold(), Answer::map(responseMap(202))});
    auto r = probe("s", server.url("/held"));
    listener->results.clear();
    r->sendRequest();
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    r->sendRequest();
    ASSERT_TRUE(waitFor([&] { return heard(); }));
    server.releaseHeld();
    ASSERT_EQ(listener->results.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ProbeResult>(listener->results[0])->responseCode, 202);
}

TEST_F(BaseRequestTest, ADelegateMayReleaseTheRequestFromItsAction) {
    server.script("/q", Answer::map(responseMap(200)));
    std::shared_ptr<ProbeRequest> r;
    // The delegate only needs to be an object that stays alive, so a shared int serves.
    auto owner = std::make_shared<int>(0);
    bool called = false;
    r = std::make_shared<ProbeRequest>(owner, [&](const std::shared_ptr<RequestResult>& result) {
        called = result != nullptr;
        // Resetting r inside its own action must not break the request's finishing steps;
        // afterwards r is empty.
        r.reset();  // the screen lets go of its request
    });
    r->at = "s";
    r->requestUrl = server.url("/q");
    r->sendRequest();
    ASSERT_TRUE(waitFor([&] { return called; }));
    EXPECT_FALSE(r);
}

TEST_F(BaseRequestTest, UploadBoundaryDigitsFollowTheTime) {
    // t = k + 0 for k = 1..11: t mod 3 picks the kind of piece.
    EXPECT_EQ(BaseRequest::uploadBoundary(0.0),
              "66" "99" "3" "69" "102" "6" "72" "105" "0" "75" "108");
    // For other times only the shape is checked: 11 to 33 characters, all digits.
    for (double t : {0.0, 1e8, 8.5e8 + 0.7}) {
        const std::string b = BaseRequest::uploadBoundary(t);
        EXPECT_GE(b.size(), 11u);
        EXPECT_LE(b.size(), 33u);
        EXPECT_EQ(b.find_first_not_of("0123456789"), std::string::npos);
    }
}

TEST_F(BaseRequestTest, ImageUploadSendsParametersAndTheFileAsAForm) {
    server.script("/hornet/upload", Answer::map(responseMap(200)));
    for (bool withImage : {true, false}) {
        SCOPED_TRACE(withImage ? "with image" : "parameters only");
        listener->results.clear();
        auto r = probe("", server.url("/hornet/upload"));
        r->ownPiece = "&name=x";
        const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0x0D, 0x0A, 0x2D, 0x2D, 0xFF, 0xD9};
        // The quote is dropped from the given name and ".jpg" appended, so "pic\"1" arrives as
        // "pic1.jpg".
        r->uploadImageWithImageData(withImage ? jpeg : std::vector<uint8_t>{}, "pic\"1");
        ASSERT_TRUE(waitFor([&] { return heard(); }));
        auto got = server.received("/hornet/upload").back();
        ASSERT_TRUE(got.parameterText) << got.seen.body;
        EXPECT_EQ(got.parameter("name"), "x");
        EXPECT_EQ(got.seen.header("qxServiceType"), "lakers");
        EXPECT_EQ(got.seen.header("Content-Encoding"), "UTF-8");
        if (withImage) {
            EXPECT_EQ(got.uploadFileName, "pic1.jpg");
            EXPECT_EQ(got.uploadData, jpeg);
        } else {
            // Without image bytes, the form carries only the parameters and no file part.
            EXPECT_FALSE(got.uploadFileName);
        }
    }
}

}  // namespace
