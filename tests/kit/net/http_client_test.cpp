#include "kit/net/http_client.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kit/net/curl_library.h"
#include "kit/runloop/named_thread.h"
#include "tests/support/loopback_server.h"
#include "tests/support/process_threads.h"

namespace {

using testing_support::libraryMapped;

// Its libraries cost the start tens of milliseconds before main; the program loads it on a
// thread of its own instead.
TEST(CurlLibrary, IsLoadedOnFirstUseNotWithTheProgram) {
    EXPECT_FALSE(libraryMapped("libcurl.so"));
    const kit::CurlLibrary* curl = kit::curlLibrary();
    ASSERT_NE(nullptr, curl);
    EXPECT_TRUE(libraryMapped("libcurl.so"));
    EXPECT_EQ(curl, kit::curlLibrary()) << "loaded once";
}

using kit::HttpClient;
using kit::HttpError;
using kit::HttpRequest;
using testing_support::LoopbackServer;

constexpr double kWait = 10;  // real seconds; only reached when something is broken

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

struct Outcome {
    bool finished = false, failed = false;
    kit::HttpResponse response;
    HttpError error;
    int failStatus = -1;
    std::string chunks;
    std::vector<int> chunkStatuses;
    bool done() const { return finished || failed; }

    kit::HttpTask::Callbacks callbacks(bool streaming = false) {
        kit::HttpTask::Callbacks c;
        c.finished = [this](const kit::HttpResponse& r) {
            finished = true;
            response = r;
        };
        c.failed = [this](const HttpError& e, int status) {
            failed = true;
            error = e;
            failStatus = status;
        };
        if (streaming)
            c.data = [this](int status, const std::vector<uint8_t>& chunk) {
                chunkStatuses.push_back(status);
                chunks += text(chunk);
            };
        return c;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    kit::VirtualClock clock;  // a clean main loop; network waits are real
    kit::RunLoop& loop = kit::RunLoop::main();
    HttpClient& client = HttpClient::shared();
    LoopbackServer server;

    HttpRequest get(const std::string& path) {
        HttpRequest r;
        r.url = server.url(path);
        return r;
    }
    void wait(const Outcome& o) { ASSERT_TRUE(loop.runUntil([&] { return o.done(); }, kWait)); }
    // Moves the virtual clock on in steps until the condition holds: the network thread looks
    // at time-outs a few times a second of real time, and traffic it sees late restarts them.
    bool advanceUntil(const std::function<bool()>& done) {
        for (int step = 0; step < 1000; ++step) {
            clock.advance(1);
            if (loop.runUntil(done, kWait / 1000)) return true;
        }
        return false;
    }
};

TEST_F(HttpClientTest, AnswersOfEveryStatusFinishWithStatusAndBody) {
    struct Case {
        int status;
        std::string body;
    };
    // A body larger than the receive buffer comes in many pieces, each appended where the last ended.
    std::string large(1536 * 1024, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131 + i / 4093) & 0xFF);
    for (const Case& c : std::vector<Case>{{200, "hello"}, {404, "missing"}, {500, "broken"}, {200, large}}) {
        const std::string path = "/s" + std::to_string(c.status) + "-" + std::to_string(c.body.size());
        server.answer(path, c.status, c.body);
        Outcome o;
        auto task = client.start(get(path + "?a=1&b=%E4%B8%AD"), o.callbacks());
        EXPECT_TRUE(task->isRunning());
        wait(o);
        ASSERT_TRUE(o.finished) << c.status << " " << o.error.message;
        EXPECT_EQ(o.response.status, c.status);
        EXPECT_EQ(text(o.response.body), c.body);
        EXPECT_EQ(o.response.header("content-length"), std::to_string(c.body.size()));
        EXPECT_EQ(task->statusCode(), c.status);
        EXPECT_FALSE(task->isRunning());
        EXPECT_EQ(server.requests().back().target, path + "?a=1&b=%E4%B8%AD");
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersButDropsHeadersThatCouldForgeOthers) {
    server.answer("/post", 200, "ok");
    HttpRequest r = get("/post");
    r.method = "POST";
    r.body = bytes(std::string("zl\0ib", 5));
    r.headers = {{"Content-Type", "multipart/form-data"},
                 {"qxServiceType", "lakers"},
                 {"X-Evil", "a\r\nX-Injected: 1"}};
    Outcome o;
    auto task = client.start(r, o.callbacks());
    wait(o);
    ASSERT_TRUE(o.finished);
    ASSERT_EQ(o.response.status, 200);
    ASSERT_EQ(server.requestCount(), 1u);
    auto seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, std::string("zl\0ib", 5));
    EXPECT_EQ(seen.header("Content-Type"), "multipart/form-data");
    EXPECT_EQ(seen.header("qxServiceType"), "lakers");
    EXPECT_FALSE(seen.hasHeader("X-Evil"));
    EXPECT_FALSE(seen.hasHeader("X-Injected"));

    HttpRequest empty = get("/post");
    empty.method = "POST";
    empty.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    Outcome o2;
    auto task2 = client.start(empty, o2.callbacks());
    wait(o2);
    ASSERT_TRUE(o2.finished);
    ASSERT_EQ(server.requestCount(), 2u);
    seen = server.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, ChunkedBodyArrivesThroughTheDataCallbackInOrder) {
    std::vector<std::string> pieces;
    std::string whole;
    for (int i = 0; i < 50; ++i) {
        pieces.push_back(std::string(1000 + i, static_cast<char>('a' + i % 26)));
        whole += pieces.back();
    }
    server.answerChunked("/chunks", pieces);
    Outcome o;
    auto task = client.start(get("/chunks"), o.callbacks(true));
    wait(o);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.chunks, whole);
    EXPECT_TRUE(o.response.body.empty());  // streamed, not collected
    ASSERT_FALSE(o.chunkStatuses.empty());
    for (int s : o.chunkStatuses) EXPECT_EQ(s, 200);
}

TEST_F(HttpClientTest, ConnectionClosedMidBodyFails) {
    server.answerCutShort("/cut", "partial", 1000);
    Outcome o;
    auto task = client.start(get("/cut"), o.callbacks());
    wait(o);
    ASSERT_TRUE(o.failed);
    EXPECT_EQ(o.error.kind, HttpError::Kind::Transport);
    EXPECT_FALSE(o.error.message.empty());
    EXPECT_EQ(o.failStatus, 200);
}

// Time-outs run on the loop's clock: ten minutes pass on the virtual clock, not in real time.
TEST_F(HttpClientTest, SilentPeerTimesOutOnTheLoopsClock) {
    server.hold("/held");
    HttpRequest r = get("/held");
    r.timeoutSeconds = 600;
    Outcome o;
    auto task = client.start(r, o.callbacks());
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    EXPECT_FALSE(o.done());
    clock.advance(590);
    ASSERT_TRUE(advanceUntil([&] { return o.done(); }));
    ASSERT_TRUE(o.failed);
    EXPECT_EQ(o.error.kind, HttpError::Kind::TimedOut);
}

TEST_F(HttpClientTest, NothingIsCalledAfterCancelOrDestruction) {
    server.answer("/fast", 200, "done");
    for (bool destroy : {false, true}) {
        // Let the answer arrive and its completion wait in a loop of its own, then cancel.
        kit::RunLoop side;
        Outcome o;
        auto task = client.start(get("/fast"), o.callbacks(), side);
        ASSERT_TRUE(side.waitForPosted(kWait));
        if (destroy)
            task.reset();
        else
            task->cancel();
        side.runUntilIdle();
        EXPECT_FALSE(o.done()) << destroy;
    }

    // Cancelled while the server still holds the request.
    server.hold("/held");
    Outcome o;
    auto task = client.start(get("/held"), o.callbacks());
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    task->cancel();
    EXPECT_FALSE(task->isRunning());
    ASSERT_TRUE(loop.runUntil([&] { return client.openTransfers() == 0; }, kWait));
    server.releaseHeld();
    loop.runUntil([] { return false; }, 0);
    EXPECT_FALSE(o.done());
}

TEST_F(HttpClientTest, ConnectionsAreReusedUnlessAskedNotTo) {
    server.answer("/k", 200, "k");
    auto portsOf = [&](bool keepAlive) {
        std::vector<int> ports;
        for (int i = 0; i < 2; ++i) {
            HttpRequest r = get("/k");
            r.keepAlive = keepAlive;
            Outcome o;
            auto task = client.start(r, o.callbacks());
            wait(o);
            ports.push_back(server.requests().back().remotePort);
        }
        return ports;
    };
    auto kept = portsOf(true);
    EXPECT_EQ(kept[0], kept[1]);
    auto fresh = portsOf(false);
    EXPECT_NE(fresh[0], fresh[1]);
}

TEST_F(HttpClientTest, OversizedAnswersAndForeignSchemesFail) {
    server.answer("/big", 200, std::string(10000, 'x'));
    HttpRequest big = get("/big");
    big.maxBodyBytes = 4096;
    Outcome o;
    auto task = client.start(big, o.callbacks());
    wait(o);
    ASSERT_TRUE(o.failed);
    EXPECT_EQ(o.error.kind, HttpError::Kind::TooLarge);

    for (std::string url : {"file:///etc/passwd", "", "gopher://127.0.0.1/"}) {
        HttpRequest r;
        r.url = url;
        Outcome f;
        auto t = client.start(r, f.callbacks());
        wait(f);
        EXPECT_TRUE(f.failed) << url;
        EXPECT_EQ(f.error.kind, HttpError::Kind::BadRequest) << url;
    }
}

// A peer that never stops sending: a chunk-delivered answer has the same bound as a collected one.
TEST_F(HttpClientTest, AStreamedAnswerPastItsBoundFails) {
    constexpr size_t kBound = size_t{1} << 20;
    server.answerEndlessly("/endless", 64 * kBound);
    HttpRequest endless = get("/endless");
    endless.maxBodyBytes = kBound;
    Outcome o;
    auto task = client.start(endless, o.callbacks(true));
    wait(o);
    ASSERT_TRUE(o.failed);
    EXPECT_EQ(o.error.kind, HttpError::Kind::TooLarge) << o.error.message;
    EXPECT_LE(o.chunks.size(), kBound);
}

TEST_F(HttpClientTest, BlockingSendFromAWorkerThread) {
    server.answer("/b", 200, "blocking");
    server.hold("/held");
    HttpRequest closed;
    {
        LoopbackServer gone;
        closed.url = gone.url("/");
    }  // its port is closed now
    HttpClient::Result ok, slow, refused;
    std::atomic<bool> done{false};
    {
        kit::NamedThread worker("download", [&] {
            ok = client.send(get("/b"), 5);
            slow = client.send(get("/held"), 600);
            refused = client.send(closed, 5);
            done = true;
        });
        // The held send waits out its time-out on the virtual clock.
        EXPECT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
        clock.advance(590);
        EXPECT_TRUE(advanceUntil([&] { return done.load(); }));
        if (!done) server.releaseHeld();  // the worker ends even when the time-out is broken
    }
    ASSERT_TRUE(ok.ok()) << ok.error->message;
    EXPECT_EQ(ok.response.status, 200);
    EXPECT_EQ(text(ok.response.body), "blocking");
    ASSERT_FALSE(slow.ok());
    EXPECT_EQ(slow.error->kind, HttpError::Kind::TimedOut);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->kind, HttpError::Kind::CannotConnect);
}

TEST_F(HttpClientTest, CancelledBlockingSendReturnsAtOnce) {
    server.hold("/held");
    kit::HttpSendCanceller canceller;
    HttpClient::Result held, later;
    {
        kit::NamedThread worker("download", [&] {
            held = client.send(get("/held"), 600, &canceller);
            later = client.send(get("/held"), 600, &canceller);
        });
        ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
        canceller.cancel();
    }  // joins: a send waiting out its time-out would end as TimedOut instead
    ASSERT_FALSE(held.ok());
    EXPECT_EQ(held.error->kind, HttpError::Kind::Cancelled);
    ASSERT_FALSE(later.ok());
    EXPECT_EQ(later.error->kind, HttpError::Kind::Cancelled);
    EXPECT_EQ(server.heldCount(), 1u) << "the later send never reached the server";
    EXPECT_TRUE(loop.runUntil([&] { return client.openTransfers() == 0; }, kWait));
}

// Body pieces are handed to the loop in batches: whatever came since the last delivery, at
// most one delivery waiting at a time, always before the completion.
TEST_F(HttpClientTest, BodyArrivesInOneBatchOrInManyAsTheLoopRuns) {
    std::vector<std::string> pieces;
    std::string whole;
    for (int i = 0; i < 40; ++i) {
        pieces.push_back(std::string(3000, static_cast<char>('a' + i % 26)));
        whole += pieces.back();
    }
    server.answerChunked("/all", pieces);
    {
        // Everything arrives before the loop runs: one delivery, then the completion.
        kit::RunLoop side;
        Outcome o;
        std::vector<std::string> order;
        auto callbacks = o.callbacks(true);
        auto data = callbacks.data;
        callbacks.data = [&](int status, const std::vector<uint8_t>& chunk) {
            order.push_back("data");
            data(status, chunk);
        };
        auto finished = callbacks.finished;
        callbacks.finished = [&](const kit::HttpResponse& r) {
            order.push_back("finished");
            finished(r);
        };
        auto task = client.start(get("/all"), std::move(callbacks), side);
        ASSERT_TRUE(loop.runUntil([&] { return client.openTransfers() == 0; }, kWait));
        EXPECT_EQ(side.runUntilIdle(), 2u);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order.back(), "finished");
        order.pop_back();
        EXPECT_EQ(order, std::vector<std::string>(order.size(), "data"));
        EXPECT_EQ(o.chunks, whole);
    }

    // Each piece waits for the test: every batch holds what came since the last one.
    struct Pacer {
        std::mutex m;
        std::condition_variable cv;
        size_t released = 0;
    };
    auto pacer = std::make_shared<Pacer>();
    server.handle("/paced", [pacer, pieces](const httplib::Request&, httplib::Response& res) {
        auto next = std::make_shared<size_t>(0);
        res.set_chunked_content_provider(
            "application/octet-stream", [pacer, pieces, next](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(pacer->m);
                pacer->cv.wait(lock, [&] { return pacer->released > *next; });
                if (*next == pieces.size()) {
                    sink.done();
                    return true;
                }
                const std::string& p = pieces[(*next)++];
                lock.unlock();
                sink.write(p.data(), p.size());
                return true;
            });
    });
    auto release = [&](size_t n) {
        std::lock_guard lock(pacer->m);
        pacer->released = n;
        pacer->cv.notify_all();
    };
    struct ReleaseAll {  // a failed check must not leave the server's thread waiting
        std::function<void()> release;
        ~ReleaseAll() { release(); }
    } releaseAll{[&] { release(pieces.size() + 1); }};
    Outcome o;
    std::vector<std::string> batches;
    auto callbacks = o.callbacks(true);
    auto data = callbacks.data;
    callbacks.data = [&](int status, const std::vector<uint8_t>& chunk) {
        batches.push_back(text(chunk));
        data(status, chunk);
    };
    auto task = client.start(get("/paced"), std::move(callbacks));
    for (size_t i = 0; i < pieces.size(); ++i) {
        release(i + 1);
        ASSERT_TRUE(loop.runUntil([&] { return o.chunks.size() == (i + 1) * 3000; }, kWait)) << i;
    }
    release(pieces.size() + 1);
    wait(o);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.chunks, whole);
    EXPECT_GE(batches.size(), pieces.size());
    for (const std::string& b : batches) EXPECT_EQ(b.find_first_not_of(b[0]), std::string::npos);
}

}  // namespace
