// A phone world whose search server answers by script per request kind: a place's menu, its
// recommendations, the heart synchronisations (which can be held at the server), its coupons.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "search/records/poi.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/server_state.h"
#include "kit/net/http_client.h"

namespace place_screens_testing {

using search_testing::Answer;
using search_testing::kSearchPath;
using testing_support::ProtocolServer;
using testing_support::XValue;

// The field list sent with a place's menu request; together with the action and data type it forms
// the script key.
constexpr const char* kMenuNf = "0102030405070809";

struct DishSpec {
    int64_t id;
    int hits;
    // The path is turned into a full address on the loopback server by dishMap.
    std::string picturePath;  // on the loopback server; empty: no picture
};

inline DishSpec dishSpec(int64_t id, int hits, std::string picturePath = "") {
    return {id, hits, std::move(picturePath)};
}

// Holds every synchronisation at the server until opened.
struct SyncGate {
    // The mutex and condition variable let answer() block until open() is called. waiting counts
    // the synchronisations that have reached the gate, so a test can wait for them.
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
    std::atomic<int> waiting{0};
    // The flag is set under the mutex before notifying, so a waiter cannot check the flag and then
    // miss the wake-up.
    void open() {
        std::lock_guard lock(mutex);
        opened = true;
        changed.notify_all();
    }
};

class PlaceScreensWorld : public search_testing::SearchScreenTest {
protected:
    PlaceScreensWorld() {
        place = std::make_shared<Poi>();
        place->setUuid("place9");
        place->name = "川菜馆";
        // Every request to the search path goes through answer(), which picks the scripted answer
        // by keyOf.
        server.respond(kSearchPath, [this](const ProtocolServer::Received& r) { return answer(r); });
        // The place's statistics, sent when its detail opens.
        script("b", {Answer::map(XValue::map({{0, XValue::integer(200)}}))});
        navigation().setNavigationBarHidden(false, false);
    }
    // Opens any gate that is still shut, so server threads held at it can return during teardown.
    ~PlaceScreensWorld() override {
        if (gate_) gate_->open();
    }

    // Key of a request: action type and data type, and for place requests the field list.
    static std::string keyOf(const ProtocolServer::Received& r) {
        // For example, at "s", dty "24" and nf "01" give "s2401", while at "d" with dty "24" gives
        // "d24" whatever nf is.
        const std::string at = r.parameter("at").value_or("");
        return at + r.parameter("dty").value_or("") + (at == "s" ? r.parameter("nf").value_or("") : "");
    }
    // Replaces the whole queue for the key, so scripting a key again discards the answers it had
    // left.
    void script(const std::string& key, std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        scripts_[key] = std::deque<Answer>(answers.begin(), answers.end());
    }
    std::string url(const std::string& path) const { return "http://" + server.host() + path; }
    XValue dishMap(const DishSpec& d) const {
        testing_support::Pairs pairs{{1, XValue::integer(d.id)},
                                     {4, XValue::text("菜品" + std::to_string(d.id))},
                                     {5, XValue::text(std::to_string(10 + d.id) + "元")},
                                     {9, XValue::integer(d.hits)}};
        // A picture map is added only when a path is given, and its address points at the loopback
        // host.
        if (!d.picturePath.empty()) pairs.push_back({7, XValue::map({{2, XValue::text(url(d.picturePath))}})});
        return XValue::map(pairs);
    }
    // One sift "热菜" with one classification listing every dish, and one sift "凉菜" with the
    // first dish.
    void serveMenu(const std::vector<DishSpec>& dishes) {
        // Dish ids are joined as quoted strings; dishes 1 and 2 give "1","2". An empty list leaves
        // both dish lists empty.
        std::vector<XValue> maps;
        std::string ids;
        for (const auto& d : dishes) {
            maps.push_back(dishMap(d));
            ids += (ids.empty() ? "\"" : ",\"") + std::to_string(d.id) + "\"";
        }
        const std::string first = dishes.empty() ? "" : "\"" + std::to_string(dishes[0].id) + "\"";
        // Both sifts use the three-s key spelling, which the dish parser reads as the
        // classification list.
        const std::string json =
            R"([{"sift_id":1,"sift_name":"热菜","classsfication_list":[{"classfication_id":11,"classfication_name":"招牌","dishes_list":[)" +
            ids + R"(]}]},{"sift_id":2,"sift_name":"凉菜","classsfication_list":[{"classfication_id":21,"classfication_name":"凉拌","dishes_list":[)" +
            first + "]}]}]";
        // The key joins "s", type "24" and the menu field list, matching what keyOf builds for the
        // menu request.
        script(std::string("s24") + kMenuNf,
               {Answer::map(XValue::map({{0, XValue::integer(200)},
                                         {2, XValue::map({{1, testing_support::maps(maps)}, {2, XValue::text(json)}})}}))});
    }
    void serveRecommendations(const std::vector<int64_t>& ids) {
        std::vector<XValue> maps;
        for (auto id : ids) maps.push_back(XValue::map({{1, XValue::integer(id)}}));
        // Scripted under "s2401"; each recommendation carries only its dish id.
        script("s2401", {Answer::map(XValue::map(
                            {{0, XValue::integer(200)}, {2, XValue::map({{1, testing_support::maps(maps)}})}}))});
    }
    void syncAnswers(std::vector<Answer> answers) { script("d24", std::move(answers)); }
    // Installs a new gate and one 200 answer for "d24". Every synchronisation then waits in
    // answer() until the gate is opened, and because the last answer is never popped, all of them
    // receive it.
    std::shared_ptr<SyncGate> holdSyncs() {
        gate_ = std::make_shared<SyncGate>();
        syncAnswers({Answer::map(XValue::map({{0, XValue::integer(200)}}))});
        return gate_;
    }

    // direct is passed straight to the controller. With waitIdle false the UI settles once and
    // requests may still be open on return.
    std::shared_ptr<DishesMainViewController> open(bool direct, bool waitIdle = true) {
        auto screen = std::make_shared<DishesMainViewController>(place, direct);
        navigation().pushViewController(screen, false);
        if (waitIdle) settle();
        else ui().settle(1);
        return screen;
    }
    void leave() {
        navigation().popToRootViewController(false);
        settle();
    }
    // Until no request is open, at the server or on the client's network thread.
    // An answer may start the next request: wait again until a round starts nothing.
    void settle() {
        // Idle means no answer is held in answer(), including at a gate, and the client has no
        // transfer open.
        auto idle = [this] { return pending_.load() == 0 && kit::HttpClient::shared().openTransfers() == 0; };
        // At most 20 rounds, so a chain of requests that never ends cannot stall the test forever.
        for (int round = 0; round < 20; ++round) {
            until(idle);
            if (idle()) break;
        }
    }
    void settleSync() { settle(); }

    std::vector<ProtocolServer::Received> sent(const std::string& at, const std::string& dty) const {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (r.parameter("at") == at && r.parameter("dty") == dty) out.push_back(r);
        return out;
    }
    size_t recommendationsSent() const {
        size_t n = 0;
        // Counts only the type-24 place requests whose field list is "01", which are the ones
        // scripted as recommendations.
        for (const auto& r : sent("s", "24")) n += r.parameter("nf") == "01";
        return n;
    }
    static std::string decodedOp(const ProtocolServer::Received& r) {
        // A missing op parameter decodes as an empty string.
        return testing_support::urlDecoded(r.parameter("op").value_or(""));
    }
    std::vector<std::string> codes(const std::string& prefix) { return world->services->startingWith({prefix}); }
    KovraMapInit& context() { return *world->context; }

    std::shared_ptr<Poi> place;

private:
    Answer answer(const ProtocolServer::Received& r) {
        // pending_ stays raised for the whole call, including time spent held at a gate, so
        // settle() treats a held synchronisation as open.
        ++pending_;
        const std::string key = keyOf(r);
        std::shared_ptr<SyncGate> gate;
        // Keys without a script, or with an empty queue, are answered with 404.
        Answer out = Answer::status(404);
        {
            std::lock_guard lock(mutex_);
            // The gate is read under the lock, but the wait happens after the lock is released, so
            // other requests are still answered while synchronisations are held.
            if (key == "d24") gate = gate_;
            auto found = scripts_.find(key);
            if (found != scripts_.end() && !found->second.empty()) {
                out = found->second.front();
                // The last answer in a queue is never popped and repeats: answers A, B serve A, B,
                // B, B and so on.
                if (found->second.size() > 1) found->second.pop_front();
            }
        }
        if (gate) {
            std::unique_lock lock(gate->mutex);
            ++gate->waiting;
            gate->changed.wait(lock, [&] { return gate->opened; });
        }
        --pending_;
        return out;
    }

    // Guards scripts_ and the read of gate_ in answer(), which runs on the server's threads.
    std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> scripts_;
    std::shared_ptr<SyncGate> gate_;
    std::atomic<size_t> pending_{0};
};

}  // namespace place_screens_testing
