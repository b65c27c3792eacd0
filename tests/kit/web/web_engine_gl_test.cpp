// The web engine beside the map's GL: starting the engine for a page must leave the EGL display
// that kit's GL contexts share usable, or every map made after the first page has no GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/gl/gl_context.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/web_engine.h"
#include "kit/ui/containers/web_engine_loader.h"
#include "kit/ui/containers/web_view.h"
#include "tests/support/virtual_display.h"

using namespace kit;

TEST(WebEngineBesideGL, GLContextsCanStillBeMadeAfterTheEngineStarts) {
    if (!GLDisplay::shared()) GTEST_SKIP() << "no GL driver";
    ASSERT_TRUE(GLContext::create());
    std::string error;
    ASSERT_TRUE(testing_support::useVirtualDisplay(&error)) << error;
    auto web = std::make_shared<WebView>(Rect(0, 0, 100, 100));
    web->loadHtml("<p>page</p>");
    ASSERT_TRUE(web->drawsPages());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 30));

    auto context = GLContext::create();
    ASSERT_TRUE(context) << "the engine took the EGL display down";
    EXPECT_TRUE(context->makeCurrent());
    GLContext::clearCurrent();
    context.reset();
    web.reset();
    // The engine's helper processes end with the last page.
    if (WebEngine* engine = sharedWebEngine()) {
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return engine->helperProcessCount() == 0; }, 30));
    }
}
