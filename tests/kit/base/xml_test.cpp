// The XML reader: encodings, escaping, and the documents it refuses.
#include <gtest/gtest.h>

#include <string>

#include "kit/base/xml.h"
#include "tests/support/temp_dir.h"

namespace {

// The same document is parsed as UTF-8 and as UTF-16LE with a byte-order mark, and both must give
// the same tree.
TEST(XmlReader, ReadsElementsAttributesAndTextInUtf8AndUtf16) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list version=\"2\">\n  <city seq_id=\"1\"><t> 14 </t><t>2</t></city>"
        "\n  <c name='广州'/>\n</list>\n";
    for (const auto& bytes : {std::vector<uint8_t>(text.begin(), text.end()), kit::utf16LeWithBom(text)}) {
        auto root = kit::parseXml(std::span<const uint8_t>(bytes));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->name, "list");
        ASSERT_TRUE(root->attribute("version"));
        EXPECT_EQ(*root->attribute("version"), "2");
        EXPECT_FALSE(root->attribute("missing"));
        ASSERT_EQ(root->children.size(), 2u);
        // Whitespace between elements is not kept as the root's text, while text inside an
        // element, such as " 14 ", keeps its spaces.
        EXPECT_TRUE(root->text.empty());
        ASSERT_EQ(root->children[0].children.size(), 2u);
        EXPECT_EQ(root->children[0].children[0].text, " 14 ");
        EXPECT_EQ(*root->children[1].attribute("name"), "广州");
    }
}

TEST(XmlReader, EscapedValuesReadBackTheSame) {
    // Quotes of both kinds, an ampersand, angle brackets and an attempt to end the attribute and
    // open a new element.
    const std::string hostile = "O'Neil & <Sons> \"quoted\" '/><corp corpId='9";
    const std::string doc = "<r a='" + kit::escapeXml(hostile) + "' b=\"" + kit::escapeXml(hostile) + "\">" +
                            kit::escapeXml(hostile) + "</r>";
    auto root = kit::parseXml(doc);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root->attribute("a"), hostile);
    EXPECT_EQ(*root->attribute("b"), hostile);
    EXPECT_EQ(root->text, hostile);
    EXPECT_TRUE(root->children.empty());
}

TEST(XmlReader, RefusesWhatItMustNotRead) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string big = "<r>" + std::string(200, 'x') + "</r>";
    // Each DOCTYPE case here is refused, whether its entity is internal, nested for expansion, a
    // local file or a DTD fetched over the network.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "<r><a x='1'/><b>"},
        {"not xml", "\xFF\x00garbage"},
        {"internal entities", "<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>"},
        {"entity expansion", "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>"},
        {"outside file", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
        {"network dtd", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/x.dtd\"><r/>"},
    };
    for (const Case& c : cases) EXPECT_FALSE(kit::parseXml(c.text)) << c.what;
    // big is 207 bytes, so a 100-byte cap refuses it and a cap of exactly its size accepts it.
    EXPECT_FALSE(kit::parseXml(big, 100)) << "over the cap";
    EXPECT_TRUE(kit::parseXml(big, big.size()));
}

TEST(XmlReader, FilesThatAreMissingOrFoldersGiveNothing) {
    testing_support::TempDir dir;
    EXPECT_FALSE(kit::readXmlFile(dir.path() / "missing"));
    // A folder path is refused just like a missing file.
    EXPECT_FALSE(kit::readXmlFile(dir.path()));
}

}  // namespace
