#include "kit/runloop/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Notification;
using kit::NotificationCenter;

struct Observer {
    std::vector<std::string> got;
};

TEST(NotificationCenter, DeliversMatchingNamesWithPayloadInRegistrationOrder) {
    NotificationCenter center;
    std::vector<std::string> log;
    auto a = std::make_shared<Observer>();
    auto b = std::make_shared<Observer>();
    center.addObserver(a, "mapViewMovedEnd", [&](const Notification& n) {
        log.push_back("a:" + n.name);
        ASSERT_NE(n.object.point(), nullptr);
        EXPECT_EQ(*n.object.point(), (kit::Point{3, 4}));
        EXPECT_EQ(n.userInfo.at("zoom").toInt(), 12);
    });
    center.addObserver(b, "", [&](const Notification& n) { log.push_back("b:" + n.name); });
    center.addObserver(a, "other", [&](const Notification& n) { log.push_back("a:" + n.name); });

    center.post("mapViewMovedEnd", kit::Point{3, 4}, {{"zoom", 12}});
    center.post("unrelated");
    EXPECT_EQ(log, (std::vector<std::string>{"a:mapViewMovedEnd", "b:mapViewMovedEnd",
                                             "b:unrelated"}));
}

TEST(NotificationCenter, ObserversAreHeldWeakly) {
    NotificationCenter center;
    int calls = 0;
    auto a = std::make_shared<Observer>();
    std::weak_ptr<Observer> watch = a;
    center.addObserver(a, "n", [&](const Notification&) { ++calls; });
    a.reset();
    EXPECT_TRUE(watch.expired());
    center.post("n");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center.observerCount(), 0u);

    auto token = center.addObserver("n", [&](const Notification&) { ++calls; });
    center.post("n");
    token.reset();
    center.post("n");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, RemovalByOwnerAndByOwnerAndName) {
    NotificationCenter center;
    std::vector<std::string> log;
    auto a = std::make_shared<Observer>();
    auto b = std::make_shared<Observer>();
    for (const char* name : {"x", "y"}) {
        center.addObserver(a, name, [&, name](const Notification&) { log.push_back(std::string("a") + name); });
        center.addObserver(b, name, [&, name](const Notification&) { log.push_back(std::string("b") + name); });
    }
    center.removeObserver(a.get(), "x");
    center.post("x");
    center.post("y");
    center.removeObserver(b.get());
    center.post("x");
    center.post("y");
    EXPECT_EQ(log, (std::vector<std::string>{"bx", "ay", "by", "ay"}));
}

TEST(NotificationCenter, ChangesDuringDeliveryAreSafe) {
    NotificationCenter center;
    std::vector<std::string> log;
    auto self = std::make_shared<Observer>();
    auto victim = std::make_shared<Observer>();
    auto late = std::make_shared<Observer>();
    std::shared_ptr<Observer> dropped = std::make_shared<Observer>();

    center.addObserver(self, "n", [&](const Notification&) {
        log.push_back("self");
        center.removeObserver(self.get());    // itself
        center.removeObserver(victim.get());  // one not yet called
        dropped.reset();                      // one that dies meanwhile
        center.addObserver(late, "n", [&](const Notification&) { log.push_back("late"); });
    });
    center.addObserver(victim, "n", [&](const Notification&) { log.push_back("victim"); });
    center.addObserver(dropped, "n", [&](const Notification&) { log.push_back("dropped"); });

    center.post("n");
    EXPECT_EQ(log, std::vector<std::string>{"self"});
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "late"}));
}

TEST(NotificationCenter, ObserverIsKeptAliveWhileItsHandlerRuns) {
    NotificationCenter center;
    auto a = std::make_shared<Observer>();
    std::weak_ptr<Observer> watch = a;
    bool aliveAfterReset = false;
    center.addObserver(a, "n", [&](const Notification&) {
        a.reset();
        aliveAfterReset = !watch.expired();
    });
    center.post("n");
    EXPECT_TRUE(aliveAfterReset);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
