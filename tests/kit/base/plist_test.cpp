/*
 * Tests the property-list reader and writers in XML and binary form: round trips that keep every
 * value type and the order of dictionary keys, value access and editing, hand-written XML, and
 * refusal of damaged, hostile or too deep input. chainOfArrays builds binary input by hand,
 * setting depth, cycles and dangling references that the writer would never produce. File tests
 * check that writes are atomic and that reads are size-bounded.
 */
#include "kit/base/plist.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using kit::PlistValue;

namespace kit {
// Lets gtest print a PlistValue as XML in failure messages; gtest finds it by argument-dependent
// lookup, so it must stay in namespace kit.
void PrintTo(const PlistValue& v, std::ostream* os) { *os << toXmlPropertyList(v); }
}  // namespace kit

namespace {

// Keys are added out of alphabetical order, with zeta first and b before a in inner, so a reader
// that sorted them would fail the order checks.
PlistValue sample() {
    PlistValue root;
    root.set("zeta", "last letter first");
    root.set("name", "北京 Beijing");
    root.set("count", 42);
    root.set("negative", -5);
    root.set("big", int64_t(1) << 40);
    root.set("ratio", 0.25);
    root.set("on", true);
    root.set("off", false);
    root.set("bytes", PlistValue::Data{0, 1, 2, 255});
    root.set("when", kit::Date{1418263509});  // the XML form keeps whole seconds
    root.set("list", PlistValue::Array{PlistValue("a"), PlistValue(1), PlistValue::Array{}});
    PlistValue inner;
    inner.set("b", 2);
    inner.set("a", 1);
    root.set("inner", inner);
    root.set("empty", "");
    return root;
}

// A byte view of s with no copy; s must outlive the span.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A binary list of n one-element arrays, each holding the next; `last` is what the final
// one refers to (n for an empty array, or an earlier index to make a cycle).
std::vector<uint8_t> chainOfArrays(uint32_t n, uint32_t last) {
    std::vector<uint8_t> b = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    auto put32 = [&](uint64_t v) {
        for (int k = 3; k >= 0; --k) b.push_back(uint8_t(v >> (8 * k)));
    };
    std::vector<uint64_t> offsets;
    for (uint32_t i = 0; i < n; ++i) {
        offsets.push_back(b.size());
        uint32_t next = i + 1 < n ? i + 1 : last;
        if (next >= n) {
            b.push_back(0xA0);
        } else {
            b.push_back(0xA1);
            put32(next);
        }
    }
    // The 4-byte offset table follows the objects; for n = 3 with no cycle, the objects take 5 + 5
    // + 1 bytes after the 8-byte header, so the table starts at byte 19.
    uint64_t table = b.size();
    for (uint64_t o : offsets) put32(o);
    uint8_t trailer[32] = {};
    trailer[6] = 4;
    trailer[7] = 4;
    for (int k = 0; k < 8; ++k) {
        trailer[8 + k] = uint8_t(uint64_t(n) >> (8 * (7 - k)));
        trailer[24 + k] = uint8_t(table >> (8 * (7 - k)));
    }
    b.insert(b.end(), trailer, trailer + 32);
    return b;
}

}  // namespace

TEST(Plist, BothFormsRoundTripEveryTypeInOrder) {
    PlistValue root = sample();
    std::string xml = kit::toXmlPropertyList(root);
    std::vector<uint8_t> bin = kit::toBinaryPropertyList(root);
    ASSERT_EQ(std::string(bin.begin(), bin.begin() + 8), "bplist00");
    for (auto bytes : {bytesOf(xml), std::span<const uint8_t>(bin)}) {
        auto back = kit::parsePropertyList(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, root);
        EXPECT_EQ(back->dictionary()->front().first, "zeta");
        EXPECT_EQ(back->find("inner")->dictionary()->front().first, "b");
    }
}

TEST(Plist, AccessorsAndDictionaryEditing) {
    PlistValue root = sample();
    EXPECT_EQ(*root.find("name")->string(), "北京 Beijing");
    EXPECT_EQ(root.find("count")->integer(), 42);
    // An integer also reads as a real, but never as a string, and a string never reads as an
    // integer.
    EXPECT_EQ(root.find("count")->real(), 42.0);
    EXPECT_FALSE(root.find("count")->string());
    EXPECT_FALSE(root.find("name")->integer());
    EXPECT_EQ(root.find("missing"), nullptr);
    size_t n = root.dictionary()->size();
    root.set("count", 7);  // replaced in place
    EXPECT_EQ(root.dictionary()->size(), n);
    // count was the third key set, so replacing it in place keeps it at index 2.
    EXPECT_EQ(root.dictionary()->at(2).second.integer(), 7);
    EXPECT_TRUE(root.remove("count"));
    EXPECT_FALSE(root.remove("count"));
    PlistValue text("x");
    text.set("k", 1);  // not a dictionary: ignored
    EXPECT_EQ(text.type(), PlistValue::Type::String);
}

TEST(Plist, ReadsHandWrittenXml) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>isFirst</key><string>YES</string>
  <key>level</key><integer>3</integer>
  <key>items</key><array><string>a &amp; b</string><real>1.5</real><true/></array>
</dict></plist>)";
    auto v = kit::parsePropertyList(bytesOf(xml));
    ASSERT_TRUE(v);
    // YES stays a string, since only <true/> gives a boolean, and &amp; below is decoded to a
    // plain ampersand.
    EXPECT_EQ(*v->find("isFirst")->string(), "YES");
    EXPECT_EQ(v->find("level")->integer(), 3);
    const auto& items = *v->find("items")->array();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(*items[0].string(), "a & b");
    EXPECT_EQ(items[1].real(), 1.5);
    EXPECT_EQ(items[2].boolean(), true);
}

TEST(Plist, DamagedInputGivesNothing) {
    std::vector<uint8_t> bin = kit::toBinaryPropertyList(sample());
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back({});
    damaged.push_back({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
    // The cuts keep the 8-byte header plus one byte, half the file, and all but the last byte.
    for (size_t cut : {9ul, bin.size() / 2, bin.size() - 1})
        damaged.emplace_back(bin.begin(), bin.begin() + cut);
    auto trailer = bin;
    for (size_t i = trailer.size() - 26; i < trailer.size(); ++i) trailer[i] = 0xFF;  // offsets
    damaged.push_back(trailer);
    for (std::string text : {"<plist><dict><key>a</key>", "not a plist at all",
                             "<plist><dict><string>x</string></dict></plist>"})
        damaged.emplace_back(text.begin(), text.end());
    // 200000 unclosed arrays are both truncated and far deeper than any depth limit.
    std::string deep = "<plist>";
    for (int i = 0; i < 200000; ++i) deep += "<array>";
    damaged.emplace_back(deep.begin(), deep.end());
    for (const auto& d : damaged)
        EXPECT_FALSE(kit::parsePropertyList(d)) << std::string(d.begin(), d.begin() + std::min<size_t>(d.size(), 60));

    // Every byte flipped in turn: whatever comes out, nothing crashes.
    for (size_t i = 0; i < bin.size(); ++i) {
        auto flipped = bin;
        flipped[i] ^= 0x5A;
        (void)kit::parsePropertyList(flipped);
    }
}

TEST(Plist, HostileNestingIsRefusedBeforeParsing) {
    EXPECT_TRUE(kit::parsePropertyList(chainOfArrays(10, 10)));
    EXPECT_FALSE(kit::parsePropertyList(chainOfArrays(200000, 200000)));  // would blow the stack
    // With last = 0 the third array points back to the first.
    EXPECT_FALSE(kit::parsePropertyList(chainOfArrays(3, 0)));            // a cycle
    auto dangling = chainOfArrays(3, 3);
    // The second array starts at byte 13, after the header and the first array's 5 bytes, so byte
    // 17 is the low byte of its reference; 0x7F then names object 127 out of 3.
    dangling[8 + 5 + 4] = 0x7F;  // second array now refers to a missing object
    EXPECT_FALSE(kit::parsePropertyList(dangling));
}

TEST(Plist, KeysWithNulCharactersAreRefused) {
    // libplist aborts on such a key; the scan in front of it must catch it.
    PlistValue d;
    d.set("aQb", 1);
    auto bin = kit::toBinaryPropertyList(d);
    std::string asText(bin.begin(), bin.end());
    size_t at = asText.find("aQb");
    ASSERT_NE(at, std::string::npos);
    // The middle letter of the key becomes a NUL, here in the binary bytes and below in the XML
    // text.
    bin[at + 1] = 0;
    EXPECT_FALSE(kit::parsePropertyList(bin));
    std::string xml = kit::toXmlPropertyList(d);
    xml[xml.find("aQb") + 1] = '\0';
    EXPECT_FALSE(kit::parsePropertyList(bytesOf(xml)));
}

TEST(Plist, TooDeepIsRefused) {
    PlistValue v = PlistValue::Array{};
    // Wrapping kMaxPlistDepth + 2 times goes past the limit, so reading the result back must fail.
    for (int i = 0; i < kit::kMaxPlistDepth + 2; ++i) v = PlistValue::Array{v};
    EXPECT_FALSE(kit::parsePropertyList(kit::toBinaryPropertyList(v)));
}

TEST(Plist, FilesAreWrittenAtomicallyAndReadBounded) {
    testing_support::TempDir tmp;
    auto f = tmp / "settings.plist";
    ASSERT_TRUE(kit::writePropertyListXml(f, sample()));
    EXPECT_EQ(kit::readPropertyList(f), sample());
    // The XML file is larger than 16 bytes, so the bounded read refuses it.
    EXPECT_FALSE(kit::readPropertyList(f, 16));
    PlistValue nul(std::string("a\0b", 3));
    EXPECT_FALSE(kit::writePropertyListXml(f, nul));  // would be cut short: refused, file kept
    EXPECT_EQ(kit::readPropertyList(f), sample());
    EXPECT_FALSE(kit::readPropertyList(tmp / "absent"));
    ASSERT_TRUE(kit::writePropertyListBinary(f, PlistValue::Array{PlistValue(1)}));
    EXPECT_EQ(kit::readPropertyList(f), PlistValue(PlistValue::Array{PlistValue(1)}));
}
