// Faults the map screen guards against: a centre outside every city, a failed notice picture.
#include <gtest/gtest.h>

#include "mapscreen/screens/navigation_bar_view.h"
#include "protocol/notice_result.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

TEST(MapScreenFaults, ACentreOutsideEveryCityKeepsTheSelectedCity) {
    MapScreenWorld w;
    w.context->setSelectedCity("广州");
    // The centre is written straight into the engine, so no pan runs and the only reaction comes
    // from the explicit end-of-move call below.
    w.engine->center = {10.0f, 10.0f};  // no city there
    // Ending a move at a point that lies in no city leaves the current selection as it was, so
    // "广州" set above survives.
    w.map->handleMovedEnd();
    EXPECT_EQ("广州", w.context->selectedCity());
}

TEST(MapScreenFaults, FailedOrEmptyNoticePicturesAreDroppedWithoutRetry) {
    MapScreenWorld::Setup s;
    s.withScreens = true;
    MapScreenWorld w(s);
    auto bar = w.context->navigationBarView();
    std::vector<std::shared_ptr<Notice>> notices;
    for (int i = 0; i < 3; ++i) {
        auto n = std::make_shared<Notice>();
        // Each notice needs a distinct address so that all three are queued; the answers are then
        // fed by hand below, one per call, in queue order.
        n->imageUrl = "http://127.0.0.1:9/notice" + std::to_string(i) + ".png";
        notices.push_back(n);
    }
    bar->downloadNoticeImageWithNoticeArray(notices);
    EXPECT_EQ(3u, bar->queuedImages());
    EXPECT_TRUE(bar->imgRequestIsLoading());
    // Each finished answer is matched to the head of the queue. A failed answer and an empty one
    // leave notices 0 and 1 without data and are not queued again. The three bytes reach notice 2,
    // so the queue ends empty.
    bar->imageRequestFinishedAction(std::nullopt);  // failed
    bar->imageRequestFinishedAction(std::vector<uint8_t>{});  // empty
    bar->imageRequestFinishedAction(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(0u, bar->queuedImages());
    EXPECT_FALSE(notices[0]->dataReceived());
    EXPECT_FALSE(notices[1]->dataReceived());
    EXPECT_TRUE(notices[2]->dataReceived());
    // An answer that arrives with nothing queued must still end the loading state and not touch
    // any notice.
    bar->imageRequestFinishedAction(std::nullopt);  // a late answer with an empty queue
    EXPECT_FALSE(bar->imgRequestIsLoading());
}

}  // namespace
