#include "context/config_manage.h"

#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testing_support::TempDir;

TEST(ConfigManageTest, ReadsTextsAndScalarsOfAnyPropertyListForm) {
    TempDir dir;
    kit::PlistValue root;
    root.set("name", "北京");
    root.set("count", 42);
    root.set("on", true);
    root.set("list", kit::PlistValue::Array{kit::PlistValue("x")});
    ASSERT_TRUE(kit::writePropertyListBinary(dir / "b.plist", root));

    ConfigManage config(dir / "b.plist");
    EXPECT_EQ("北京", config.getConfigStringValueFromKey("name"));
    EXPECT_EQ("42", config.getConfigStringValueFromKey("count"));
    EXPECT_EQ("YES", config.getConfigStringValueFromKey("on"));
    EXPECT_FALSE(config.getConfigStringValueFromKey("list"));  // not a scalar
    EXPECT_FALSE(config.getConfigStringValueFromKey("missing"));
}

TEST(ConfigManageTest, NumberReadsFollowBaseAndMissingRules) {
    TempDir dir;
    ConfigManage config(dir / "none.conf");
    config.setValue("12abc", "digits");
    config.setValue("ff", "hex");
    config.setValue("abc", "word");
    config.setValue("-3.5", "negative");
    config.setValue(" +2.25", "padded");

    struct Case {
        const char* key;
        int base;
        long expected;
    } cases[] = {
        {"digits", 10, 12}, {"digits", 0, 12}, {"digits", -4, 12}, {"hex", 16, 255},
        {"hex", 10, 0},     {"word", 10, 0},   {"missing", 10, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, config.getConfigIntValueFromKey(c.key, c.base)) << c.key << " " << c.base;

    EXPECT_DOUBLE_EQ(-3.5, config.getConfigFloatValueFromKey("negative"));
    EXPECT_DOUBLE_EQ(2.25, config.getConfigFloatValueFromKey("padded"));
    EXPECT_DOUBLE_EQ(0, config.getConfigFloatValueFromKey("word"));
    EXPECT_DOUBLE_EQ(-1.0, config.getConfigFloatValueFromKey("missing"));
}

TEST(ConfigManageTest, BadFilesGiveAnEmptyStoreThatStillWrites) {
    TempDir dir;
    const char* damaged[] = {"", "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
                             "bplist00\x01\x02\x03", "<plist><array><string>a</string></array></plist>"};
    int n = 0;
    for (const char* bytes : damaged) {
        auto file = dir / ("bad" + std::to_string(n++));
        ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view(bytes)));
        ConfigManage config(file);
        EXPECT_TRUE(config.dictionary().empty()) << n;
        config.setValue("v", "k");
        EXPECT_TRUE(config.writeToFile());
        EXPECT_EQ("v", ConfigManage(file).getConfigStringValueFromKey("k"));
    }
    EXPECT_TRUE(ConfigManage(dir / "missing").dictionary().empty());
    EXPECT_FALSE(ConfigManage::initWithFile(""));
}

TEST(ConfigManageTest, RemovalReachesTheFileOnlyWithTheNextWriteAndTheFileIsPrivate) {
    TempDir dir;
    auto file = dir / "store.conf";
    ConfigManage config(file);
    config.setValue("1", "a");
    config.setValue("2", "b");
    ASSERT_TRUE(config.writeToFile());

    config.setValue(std::nullopt, "a");
    EXPECT_FALSE(config.getConfigStringValueFromKey("a"));
    EXPECT_EQ("1", ConfigManage(file).getConfigStringValueFromKey("a"));
    ASSERT_TRUE(config.writeToFile());
    EXPECT_FALSE(ConfigManage(file).getConfigStringValueFromKey("a"));
    EXPECT_EQ("2", ConfigManage(file).getConfigStringValueFromKey("b"));

    struct stat st {};
    ASSERT_EQ(0, ::stat(file.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // Written in the XML form.
    auto text = kit::readTextFile(file);
    ASSERT_TRUE(text);
    EXPECT_NE(std::string::npos, text->find("<plist"));
}

}  // namespace
