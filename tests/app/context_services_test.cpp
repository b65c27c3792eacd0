// The default context services reach the context's members, and do nothing without them.
#include "app/context_services.h"

#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

TEST(ContextServices, WithoutAContextEveryCallIsHarmless) {
    ASSERT_EQ(KovraMapInit::shared(), nullptr);
    ContextServices& services = ContextServices::shared();
    services.addRecord("EFB");
    services.writeStartExitToFile(1);
    services.truncateFileToDeleteExit();
    services.newDayIsComing();
    services.reallocAndSendUserBehaviorRequest();
    services.logIn();
    services.setStateForAppEnterBackground();
    services.setStateForAppEnterForeground();
    services.downloadSubwayMapAfterDelay(1, 20);
    services.cancelSubwayMapRequest();
    services.clearTileImageMemoryCache();
    services.drawOff();
    services.drawOn();
    services.writeAllUndownloadCityNameToFile();
    services.dismissOtherAlertView();
    services.dismissOtherActionSheet();
    services.dismissAllFullScreenView();
    EXPECT_FALSE(services.upgradeUrlOffered());
}

TEST(ContextServices, SubwayCheckGivesTheDownloaderTheCity) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(testing_support::sourceResources());
    {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        KovraMapInit context(o);
        ContextServices::shared().downloadSubwayMapAfterDelay(131, 20);
        EXPECT_EQ(context.subwayMapDownloader()->cityId(), 131);
        EXPECT_TRUE(context.subwayMapDownloader()->hasDelayRequest());
        ContextServices::shared().cancelSubwayMapRequest();
        EXPECT_FALSE(context.subwayMapDownloader()->hasDelayRequest());
    }
    kit::Paths::reset();
}

}  // namespace
