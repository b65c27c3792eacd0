// Start-up: the launch image window, the root screen, the delayed bootstrap and subway check.
#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include "context/data_extensions.h"
#include "protocol/records/launching_show_img.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"
#include "mapscreen/screens/map_view_controller.h"
#include "protocol/log_in_server.h"
#include "protocol/xobject.h"
#include "tests/app/app_delegate_support.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/base/phone_caller.h"

namespace {

using namespace app_test;

class LaunchTest : public AppDelegateTest {
protected:
    void writeImage(const std::string& name) {
        kit::Image::blank({4, 4}, 1, true)->writePng((docs / name).string());
    }
    void schedule(const std::string& name, const std::string& start, const std::string& end) {
        launchStore->setValue(name, "launchingShowImgName");
        launchStore->setValue(start, "launchingShowImgStartTime");
        launchStore->setValue(end, "launchingShowImgEndTime");
    }
};

TEST_F(LaunchTest, LaunchImageWindowIsStrictAndNeedsAPlainFileInDocuments) {
    writeImage("launch.png");
    kit::createDirectories(docs / "sub");
    writeImage("sub/inner.png");
    std::filesystem::path outside = docs.path().parent_path() / ("outside-" + docs.path().filename().string() + ".png");
    kit::Image::blank({4, 4}, 1, true)->writePng(outside.string());
    kit::writeFileAtomically(docs / "damaged.png", std::string_view("not a picture"));
    struct Case {
        std::string name, start, end;
        bool shown;
    };
    const std::string before = "2014-12-11 02:59:59", now = "2014-12-11 03:00:00",
                      after = "2014-12-11 03:00:01";
    for (const Case& c : {Case{"launch.png", before, after, true},
                          Case{"launch.png", now, after, false},      // start equal to now
                          Case{"launch.png", before, now, false},     // end equal to now
                          Case{"launch.png", after, "2015", false},   // not yet
                          Case{"launch.png", "", after, false},       // empty key
                          Case{"missing.png", before, after, false},
                          Case{"damaged.png", before, after, false},
                          Case{"sub/inner.png", before, after, false},
                          Case{"../" + outside.filename().string(), before, after, false},
                          Case{outside.string(), before, after, false}}) {
        SCOPED_TRACE(c.name + " " + c.start + " " + c.end);
        schedule(c.name, c.start, c.end);
        auto d = makeDelegate();
        d->applicationDidFinishLaunchingWithOptions({});
        EXPECT_EQ(d->showLaunchImageView, c.shown);
        EXPECT_EQ(d->launchingImgView != nullptr, c.shown);
        EXPECT_EQ(d->displayMd5.has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(*d->displayMd5, MD5String(*kit::readFile(docs / c.name)));
            EXPECT_EQ(d->launchingImgView->frame(), d->window()->bounds());
        }
        clock.runUntilIdle();
        delegate.reset();
    }
    std::filesystem::remove(outside);
}

TEST_F(LaunchTest, RootScreenIsInstalledOnceAtTheLaterOfLaunchAndTimer) {
    writeImage("launch.png");
    schedule("launch.png", "2014-12-11 00:00:00", "2014-12-12 00:00:00");

    // The timer fires last: the root waits for it.
    auto d = makeDelegate();
    d->applicationDidFinishLaunchingWithOptions({});
    EXPECT_FALSE(d->launchFinished) << "launch runs after the callback returned";
    clock.runUntilIdle();
    EXPECT_TRUE(d->launchFinished);
    EXPECT_EQ(services->md5, d->displayMd5);
    EXPECT_FALSE(d->window()->rootViewController());
    clock.advance(1.99);
    EXPECT_FALSE(d->window()->rootViewController());
    clock.advance(0.01);
    auto root = std::dynamic_pointer_cast<CustomNavigationController>(d->window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers().front(), d->context()->mapViewController());
    EXPECT_FALSE(d->launchingImgView);
    d->shouldResetRootViewController();
    d->removeLaunchingImgView();
    EXPECT_EQ(d->window()->rootViewController(), root);
    delegate.reset();

    // The timer fires first: the root comes with the end of launch.
    d = makeDelegate();
    d->applicationDidFinishLaunchingWithOptions({});
    d->removeLaunchingImgView();
    EXPECT_FALSE(d->window()->rootViewController());
    clock.runUntilIdle();
    root = std::dynamic_pointer_cast<CustomNavigationController>(d->window()->rootViewController());
    ASSERT_TRUE(root);
    clock.advance(2.0);
    EXPECT_EQ(d->window()->rootViewController(), root);
}

TEST_F(LaunchTest, WithoutImageTheContextAndRootComeAtOnceThenLogInAndSubwayCheck) {
    auto d = makeDelegate();
    d->applicationDidFinishLaunchingWithOptions({});
    ASSERT_TRUE(d->context());
    EXPECT_EQ(KovraMapInit::shared(), d->context());
    EXPECT_TRUE(d->window()->rootViewController());
    EXPECT_TRUE(d->window()->isKeyWindow());
    ASSERT_EQ(analytics->starts.size(), 1u);
    EXPECT_EQ(analytics->starts[0].channel, "wap");
    EXPECT_EQ(analytics->starts[0].appKey.size(), 32u);
    ASSERT_EQ(weChat->registeredAppIds.size(), 1u);
    EXPECT_EQ(weChat->registeredAppIds[0].size(), 18u);
    EXPECT_EQ(notifications->remoteRegistrations, std::vector<int>{7});
    EXPECT_EQ(services->calls, (std::vector<std::string>{"displayMd5", "subway 20"}));
    EXPECT_FALSE(services->md5);

    clock.advance(2.9);
    EXPECT_EQ(services->count("logIn"), 0);
    clock.advance(0.1);
    EXPECT_EQ(services->count("logIn"), 1);

    // The delegate's teardown releases the context and clears the pointer.
    d.reset();
    delegate.reset();
    EXPECT_EQ(KovraMapInit::shared(), nullptr);
}

TEST_F(LaunchTest, TheEnvironmentsUrlOpenerIsWhereTheDiallerAndTheLogInOpenAddresses) {
    urlOpener = std::make_shared<kit::RecordingUrlOpener>();
    auto d = makeDelegate();
    d->applicationDidFinishLaunchingWithOptions({});
    ASSERT_TRUE(d->context() && d->context()->phoneCaller() && d->context()->logInServer());
    EXPECT_EQ(d->context()->phoneCaller()->urlOpener, urlOpener);
    EXPECT_EQ(d->context()->logInServer()->urlOpener, urlOpener);
}

TEST_F(LaunchTest, LaunchImageRecordTakesTheScreenSizedAddressAndTimes) {
    Xmap map;
    map.xkeyValuePairArray.emplace();
    auto text = [](const char* s) {
        auto x = std::make_shared<Xstring>();
        x->string = s;
        return x;
    };
    map.xkeyValuePairArray->push_back({1, text("http://img/a/launch.jpg")});
    map.xkeyValuePairArray->push_back({2, text("2014-12-11 00:00:00")});
    map.xkeyValuePairArray->push_back({3, text("2014-12-12 00:00:00")});
    map.xkeyValuePairArray->push_back({4, text("ignored")});
    map.xkeyValuePairArray->push_back({2, nullptr});
    auto d = start();
    LaunchingShowImg img;
    img.parseLaunchingShowImg(&map);
    EXPECT_EQ(img.imgUrl, "http://img/a/launch_640_1136.jpg");
    EXPECT_EQ(img.startTime, "2014-12-11 00:00:00");
    EXPECT_EQ(img.endTime, "2014-12-12 00:00:00");

    LaunchingShowImg empty;
    empty.parseLaunchingShowImg(nullptr);
    EXPECT_FALSE(empty.imgUrl || empty.startTime || empty.endTime);
}

}  // namespace
