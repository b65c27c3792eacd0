/*
 * Checks that the launch image setting gives a file path only when the stored name is a plain file
 * name, and that this path then lies directly inside the Documents folder. A temporary folder is
 * set as Documents for the test and the paths are reset at the end.
 */
#include "context/launching_show_img_config_manage.h"

#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchingShowImgConfigManageTest, OnlyPlainFileNamesInsideDocumentsAreOffered) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    LaunchingShowImgConfigManage store(docs / LaunchingShowImgConfigManage::kFileName);
    // Before any name is set, the store offers no file.
    EXPECT_FALSE(store.launchingShowImgFile());

    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"launch_640_1136.png", true}, {"..", false},          {".", false},
                 {"../outside.png", false},      {"/etc/passwd", false}, {"a/b.png", false},
                 {"", false}};
    for (const auto& c : cases) {
        // Each case overwrites the same key, so the result depends only on the current name.
        store.setValue(c.name, "launchingShowImgName");
        auto file = store.launchingShowImgFile();
        EXPECT_EQ(c.accepted, file.has_value()) << c.name;
        if (file) {
            EXPECT_EQ(docs / c.name, *file);
        }
    }
    kit::Paths::reset();
}

}  // namespace
