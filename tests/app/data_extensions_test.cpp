#include "context/data_extensions.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

}  // namespace

TEST(DataExtensions, Md5DigestAndUpperCaseText) {
    EXPECT_EQ(MD5(bytes("abc")).size(), 16u);
    EXPECT_EQ(MD5(bytes("abc"))[0], 0x90);
    EXPECT_EQ(MD5String(bytes("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5String(std::string_view("")), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(DataExtensions, Base64EncodeOfARange) {
    struct Case {
        std::string data;
        size_t location, length;
        std::string expected;
    } cases[] = {
        {"Man", 0, 3, "TWFu"},       {"Ma", 0, 2, "TWE="},     {"M", 0, 1, "TQ=="},
        {"xxManyy", 2, 3, "TWFu"},   {"", 0, 0, ""},           {"abc", 1, 100, "YmM="},
        {"abc", 3, 1, ""},           {"abc", 99, 1, ""},
        {std::string("\xff\xfe\x00", 3), 0, 3, "//4A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(getBase64EncodeDataWithRange(bytes(c.data), c.location, c.length)), c.expected)
            << c.data << " " << c.location;
}

TEST(DataExtensions, Base64DecodeSkipsForeignCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"TWFu", "Man"},
        {"TWFu\n", "Man"},          // the line break adds and removes nothing
        {"TW\r\nFu", "Man"},
        {"TWE=", "Ma"},
        {"TWE", "Ma"},              // final group of 3: 2 bytes
        {"TQ", "M"},                // final group of 2: 1 byte
        {"TWFuT", "Man"},           // lone final character: nothing
        {"T W=F=u", "Man"},         // padding and spaces anywhere are skipped
        {"", ""},
        {"!!!", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text(getBase64DecodeData(bytes(c.in))), c.out) << c.in;

    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    EXPECT_EQ(getBase64DecodeData(getBase64EncodeDataWithRange(all, 0, all.size())), all);
}
