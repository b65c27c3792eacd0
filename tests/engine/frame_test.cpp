// Engine frame: folder arguments, per-thread error codes and render contexts, point arrays, files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_file.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_point_array.h"
#include "engine/base/qx_status.h"
#include "tests/engine/small_country_engine.h"
#include "tests/support/temp_dir.h"

namespace {

// qx_init checks its resource folder argument before opening anything. A folder of 255 characters
// passes that check and only fails later with QX_STATUS_FILE_OPEN. One of 256 characters, an empty
// string or null is refused at once with QX_STATUS_BAD_ARGUMENT.
TEST(EngineFrame, FolderPathLimitsAndTrailingSeparator) {
    struct Case {
        std::string resource;
        bool refused;
    };
    const Case cases[] = {
        {std::string(255, 'r'), false},
        {std::string(256, 'r'), true},
        {"", true},
    };
    for (const Case& c : cases) {
        int status = qx_init(c.resource.c_str(), "/tmp/data", 512);
        EXPECT_EQ(status, c.refused ? QX_STATUS_BAD_ARGUMENT : QX_STATUS_FILE_OPEN)
            << c.resource.size();
        // Each case is torn down so that a failed init leaves nothing behind for the next case.
        qx_destroy();
    }
    EXPECT_EQ(qx_init(nullptr, "/tmp/data", 512), QX_STATUS_BAD_ARGUMENT);

    // A trailing '/' or '\' is stripped from both folders before they are stored in g_qx_engine.
    // The status is ignored here because only the stored strings are checked.
    qx_init("/res/folder/", "/data/folder\\", 512);
    EXPECT_STREQ(g_qx_engine.resource_folder, "/res/folder");
    EXPECT_STREQ(g_qx_engine.data_folder, "/data/folder");
    qx_destroy();
}

// A fresh thread starts with error code 0 and its own render context, and its reads do not disturb
// the main thread's code.
TEST(EngineFrame, ErrorCodeAndContextArePerThread) {
    qx_set_error(QX_STATUS_FILE_OPEN);
    qx_render_context* mine = qx_render_context_get();
    int other_error = -1;
    qx_render_context* other = nullptr;
    std::thread([&] {
        other_error = qx_get_error();
        other = qx_render_context_get();
        qx_context_text_buffer();  // freed with the thread
    }).join();
    EXPECT_EQ(other_error, 0);
    EXPECT_NE(other, mine);
    EXPECT_EQ(qx_get_error(), QX_STATUS_FILE_OPEN);
    // Cleared so that later tests on this thread start without an error.
    qx_set_error(0);
}

TEST(EngineFrame, RenderContextSetUp) {
    SmallCountryEngine engine;
    ASSERT_EQ(engine.status, QX_STATUS_OK);
    // Null pixels are refused with QX_STATUS_BAD_ARGUMENT.
    EXPECT_EQ(qx_render_context_init(nullptr, -1, false), QX_STATUS_BAD_ARGUMENT);
    std::vector<unsigned char> pixels(512 * 512 * 4);
    ASSERT_EQ(qx_render_context_init(pixels.data(), 8, true), QX_STATUS_OK);
    qx_render_context* c = qx_render_context_get();
    EXPECT_EQ(c->unit, 256);
    EXPECT_FLOAT_EQ(c->scale, 2.0f);
    EXPECT_TRUE(c->scaled);
    EXPECT_NE(c->cr, nullptr);
    // With unit 256 the clip bounds are -unit and 512 + unit: -256 and 768.
    EXPECT_EQ(c->clip_min_x, -256);
    EXPECT_EQ(c->clip_max_y, 768);
    // 150 records are more than the list holds, and lost_count stops at QX_LOST_DATA_MAX rather
    // than growing past it.
    for (int i = 0; i < 150; ++i) qx_context_add_lost_data(1, i, 1, 0);
    EXPECT_EQ(c->lost_count, QX_LOST_DATA_MAX);
    qx_render_context_destroy();
}

// A reset array has capacity 128 and no heap block. The 129th append moves it to the heap and
// grows capacity by 64, to 192, while earlier points stay readable through qx_point_array_items.
TEST(EngineFrame, PointArrayGrowsInSteps) {
    qx_point_array a{};
    qx_point_array_reset(&a);
    for (int i = 0; i < 129; ++i) ASSERT_EQ(qx_point_array_append(&a, i, -i, 0), 0);
    EXPECT_EQ(a.capacity, 128 + 64);
    EXPECT_NE(a.heap, nullptr);
    EXPECT_EQ(qx_point_array_items(&a)[128].y, -128);
    EXPECT_EQ(qx_point_array_items(&a)[5].x, 5);
    // Reserving 400 grows in steps of 64 from 192: 384 is still short, so the result is 448.
    EXPECT_EQ(qx_point_array_reserve(&a, 400), 0);
    EXPECT_EQ(a.capacity, 448);
    // Reset frees the heap block and returns to capacity 128.
    qx_point_array_reset(&a);
    EXPECT_EQ(a.heap, nullptr);
    EXPECT_EQ(a.capacity, 128);
}

// qx_read_file tells a missing file (FILE_OPEN) apart from an empty one (FILE_EMPTY).
// qx_read_text_file instead takes an empty file as success and clears the text.
TEST(EngineFrame, FileReadStatuses) {
    testing_support::TempDir dir;
    std::string empty = dir.str() + "/empty", full = dir.str() + "/full";
    std::ofstream(empty).close();
    std::ofstream(full) << "abc";
    std::vector<unsigned char> bytes;
    EXPECT_EQ(qx_read_file((dir.str() + "/none").c_str(), &bytes), QX_STATUS_FILE_OPEN);
    EXPECT_EQ(qx_read_file(empty.c_str(), &bytes), QX_STATUS_FILE_EMPTY);
    EXPECT_EQ(qx_read_file(full.c_str(), &bytes), QX_STATUS_OK);
    EXPECT_EQ(bytes.size(), 3u);
    std::string text = "x";
    EXPECT_EQ(qx_read_text_file(empty.c_str(), &text), QX_STATUS_OK);
    EXPECT_EQ(text, "");
    // qx_file_size leaves the thread error code at 0 on success. For a missing file it returns 0
    // and records QX_STATUS_FILE_OPEN.
    EXPECT_EQ(qx_file_size(full.c_str()), 3u);
    EXPECT_EQ(qx_get_error(), 0);
    EXPECT_EQ(qx_file_size((dir.str() + "/none").c_str()), 0u);
    EXPECT_EQ(qx_get_error(), QX_STATUS_FILE_OPEN);
    // Making an existing folder succeeds again, while a folder under a regular file fails with
    // QX_STATUS_MAKE_FOLDER.
    EXPECT_EQ(qx_make_folder((dir.str() + "/sub").c_str()), 0);
    EXPECT_EQ(qx_make_folder((dir.str() + "/sub").c_str()), 0);
    EXPECT_EQ(qx_make_folder((full + "/sub").c_str()), QX_STATUS_MAKE_FOLDER);
    qx_set_error(0);
}

}  // namespace

namespace {

// Holds the last text the log listener received.
std::string g_last_message;
void _keep(const char* text) { g_last_message = text; }

// The listener gets only the formatted message, without file or line. A 2000-byte message reaches
// it as its first 1023 bytes.
TEST(EngineLog, PrintsTheFormattedTextCutTo1023Bytes) {
    qx_log_set_listener(_keep);
    qx_log("f", 1, QX_LOG_INFO, "get city id: %i", 7);
    EXPECT_EQ(g_last_message, "get city id: 7");
    std::string long_text(2000, 'x');
    qx_log("f", 2, QX_LOG_ERROR, "%s", long_text.c_str());
    EXPECT_EQ(g_last_message, long_text.substr(0, 1023));
    // Cleared so that later logging no longer writes into g_last_message.
    qx_log_set_listener(nullptr);
    qx_log_sink("\xB1\xB1\xBE\xA9 \xFF\xFF\n");  // GB18030 text with an undecodable tail: no crash
}

}  // namespace

namespace {

// Regression: a style file that fails to load used to return before the city and
// region tables were read, leaving the engine without them.
TEST(EngineFrame, BadStyleFileStillLoadsTheTables) {
    testing_support::TempDir dir;
    testing_support::ResourceBuilder::smallCountry().write(dir / "res");
    // The hook reports every style as unreadable. It is removed right after init so that other
    // tests load styles normally.
    qx_set_style_hooks([](const char*) { return (int)QX_STATUS_STYLE_UNREADABLE; }, nullptr);
    int status = qx_init((dir / "res").c_str(), (dir / "data").c_str(), 512);
    qx_set_style_hooks(nullptr, nullptr);
    EXPECT_EQ(status, QX_STATUS_STYLE_UNREADABLE);
    // Finding a city id at this position shows that the city table is present.
    EXPECT_GT(qx_get_cid_by_pos(116.40, 39.91), 0);
    qx_destroy();
}

}  // namespace
