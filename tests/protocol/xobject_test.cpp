#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "protocol/decode_xobject.h"
#include "tests/support/xobject_writer.h"

using testing_support::encodeVarint;
using testing_support::XValue;
using Bytes = std::vector<uint8_t>;

namespace {

int64_t readVarint(const Bytes& bytes, size_t* consumed = nullptr) {
    XobjectCursor cursor{bytes};
    const int64_t v = DecodeXobject::decodeVarint(cursor);
    EXPECT_FALSE(cursor.failed);
    if (consumed) *consumed = cursor.offset;
    return v;
}

std::shared_ptr<Xobject> decode(const Bytes& bytes) {
    return DecodeXobject::getXobjectWithData(bytes);
}

}  // namespace

TEST(Xobject, VarintWorkedEncodings) {
    const struct {
        int64_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},         {5, {0x05}},           {63, {0x3F}},
        {64, {0x80, 0x40}},  {200, {0x81, 0x48}},   {300, {0x82, 0x2C}},
        {8191, {0xBF, 0x7F}}, {8192, {0x80, 0xC0, 0x00}}, {-1, {0x7F}},
        {-64, {0x40}},       {-65, {0xFF, 0x3F}},   {-8192, {0xC0, 0x00}},
        {-8193, {0xFF, 0xBF, 0x7F}},
        {INT64_MAX, {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {INT64_MIN, {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        size_t consumed = 0;
        EXPECT_EQ(readVarint(c.bytes, &consumed), c.value) << c.value;
        EXPECT_EQ(consumed, c.bytes.size()) << c.value;
        EXPECT_EQ(encodeVarint(c.value), c.bytes) << c.value;
    }
}

TEST(Xobject, LongVarintKeepsLow64Bits) {
    // 1 followed by ten zero groups is 1 << 70: nothing of it survives in 64 bits.
    Bytes b70{0x81};
    for (int i = 0; i < 9; ++i) b70.push_back(0x80);
    b70.push_back(0x00);
    EXPECT_EQ(readVarint(b70), 0);
    // Redundant leading sign groups change nothing.
    EXPECT_EQ(readVarint({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), -1);
    EXPECT_EQ(readVarint({0x80, 0x80, 0x80, 0x05}), 5);
}

TEST(Xobject, MapWithIntegerAndText) {
    auto map = xobject_cast<Xmap>(decode({0x21, 0x02, 0x00, 0x10, 0x05, 0x01, 0x11, 0x02, 0x6F, 0x6B}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->dataRange, (DataRange{1, 9}));
    ASSERT_TRUE(map->xkeyValuePairArray);
    ASSERT_EQ(map->xkeyValuePairArray->size(), 2u);
    EXPECT_EQ((*map->xkeyValuePairArray)[0].key, 0);
    EXPECT_EQ(map->get<Xint>(0)->value, 5);
    EXPECT_EQ(map->get<Xstring>(1)->string, "ok");
    // A value of another kind is never taken for the one asked for.
    EXPECT_FALSE(map->get<Xint>(1));
    EXPECT_FALSE(map->valueForKey(7));

    auto empty = xobject_cast<Xmap>(decode({0x21, 0x00}));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->xkeyValuePairArray);
    EXPECT_EQ(empty->dataRange, (DataRange{1, 1}));
}

TEST(Xobject, StoredMapBytesDecodeAgainWithoutTag) {
    const Bytes outer = XValue::map({{0, XValue::integer(200)},
                                     {2, XValue::map({{3, XValue::text("place")},
                                                      {4, XValue::real(116.5)}})}})
                            .encode();
    auto top = xobject_cast<Xmap>(decode(outer));
    ASSERT_TRUE(top);
    auto record = top->get<Xmap>(2);
    ASSERT_TRUE(record);
    const DataRange r = record->dataRange;
    const Bytes stored(outer.begin() + r.location, outer.begin() + r.location + r.length);
    auto again = DecodeXobject::getXmapWithData(stored);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->type, Xobject::kTagMap);
    EXPECT_EQ(again->dataRange, (DataRange{0, r.length}));
    EXPECT_EQ(again->get<Xstring>(3)->string, "place");
    EXPECT_EQ(again->get<Xdouble>(4)->doubleValue, 116.5);
}

TEST(Xobject, Arrays) {
    auto ints = xobject_cast<Xarray>(decode({0x20, 0x03, 0x10, 0x01, 0x02, 0x7F}));
    ASSERT_TRUE(ints && ints->elementArray);
    EXPECT_EQ(ints->elementType, Xobject::kTagInt);
    std::vector<int64_t> values;
    for (auto& e : *ints->elementArray) values.push_back(xobject_cast<Xint>(e)->value);
    EXPECT_EQ(values, (std::vector<int64_t>{1, 2, -1}));

    auto empty = xobject_cast<Xarray>(decode({0x20, 0x00}));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->elementArray);

    // An unknown element kind leaves an empty list: nothing more can be read.
    auto unknown = xobject_cast<Xarray>(decode({0x20, 0x02, 0x55, 0x01, 0x02}));
    ASSERT_TRUE(unknown && unknown->elementArray);
    EXPECT_TRUE(unknown->elementArray->empty());

    // Maps as elements are bodies without tags, each remembering where it lies.
    auto maps = xobject_cast<Xarray>(
        decode({0x20, 0x02, 0x21, 0x01, 0x00, 0x10, 0x01, 0x01, 0x00, 0x10, 0x02}));
    ASSERT_TRUE(maps && maps->elementArray);
    auto second = xobject_cast<Xmap>((*maps->elementArray)[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->dataRange, (DataRange{7, 4}));
    EXPECT_EQ(second->get<Xint>(0)->value, 2);
}

TEST(Xobject, RealIsBigEndianBinary64) {
    auto pi = xobject_cast<Xdouble>(decode({0x13, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}));
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->doubleValue, std::numbers::pi);
    for (double v : {0.0, -0.0, 1e-300, -12345.678, double(INFINITY)}) {
        auto d = xobject_cast<Xdouble>(decode(XValue::real(v).encode()));
        ASSERT_TRUE(d);
        EXPECT_EQ(std::signbit(d->doubleValue), std::signbit(v));
        EXPECT_EQ(d->doubleValue, v);
    }
}

TEST(Xobject, AbsentTextsAndBytesInsideMaps) {
    // key 1: empty text (only its length is consumed); key 2: integer 1;
    // key 3: bytes that are not UTF-8 (absent, yet skipped); key 4: empty bytes.
    auto map = xobject_cast<Xmap>(decode({0x21, 0x04, 0x01, 0x11, 0x00, 0x02, 0x10, 0x01, 0x03,
                                          0x11, 0x02, 0xC0, 0xAF, 0x04, 0x12, 0x00}));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->xkeyValuePairArray->size(), 4u);
    EXPECT_FALSE(map->get<Xstring>(1)->string);
    EXPECT_EQ(map->get<Xint>(2)->value, 1);
    EXPECT_FALSE(map->get<Xstring>(3)->string);
    EXPECT_FALSE(map->get<XbinaryData>(4)->binaryData);

    // A text whose length runs past the end is absent; only the length is consumed.
    const Bytes past{0x05, 0x61, 0x62};
    XobjectCursor cursor{past};
    EXPECT_FALSE(DecodeXobject::decodeVarString(cursor));
    EXPECT_EQ(cursor.offset, 1u);
    EXPECT_FALSE(cursor.failed);

    // Lengths are taken as 32-bit numbers: 2^32 + 2 is 2.
    Bytes wide{0x11};
    const Bytes n = encodeVarint((int64_t{1} << 32) + 2);
    wide.insert(wide.end(), n.begin(), n.end());
    wide.insert(wide.end(), {0x6F, 0x6B});
    EXPECT_EQ(xobject_cast<Xstring>(decode(wide))->string, "ok");
}

TEST(Xobject, Utf8Validation) {
    const struct {
        Bytes bytes;
        bool valid;
    } cases[] = {
        {{'a'}, true},
        {{0xC3, 0xA9}, true},                   // é
        {{0xE4, 0xB8, 0xAD}, true},             // 中
        {{0xEF, 0xBF, 0xBD}, true},             // U+FFFD
        {{0xF0, 0x9F, 0x98, 0x80}, true},       // emoji
        {{0x00}, true},
        {{0xC0, 0xAF}, false},                  // overlong
        {{0xE0, 0x80, 0xAF}, false},            // overlong
        {{0xED, 0xA0, 0x80}, false},            // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, false},      // past U+10FFFF
        {{0x80}, false},                        // lone continuation
        {{0xE4, 0xB8}, false},                  // cut
        {{0xE4, 0x38, 0xAD}, false},            // bad continuation
        {{0xFF}, false},
    };
    for (const auto& c : cases) {
        // Alone, and inside longer ASCII and Chinese runs, where the fast paths apply.
        for (const Bytes& pad : {Bytes{}, Bytes(9, 'x'), Bytes{0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87},
                                 Bytes{0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87, 0xE5, 0xAD, 0x97}}) {
            Bytes b = pad;
            b.insert(b.end(), c.bytes.begin(), c.bytes.end());
            b.insert(b.end(), pad.begin(), pad.end());
            EXPECT_EQ(isValidUtf8(b.data(), b.size()), c.valid) << ::testing::PrintToString(b);
        }
    }
}

TEST(Xobject, UnknownTagInMapLeavesItsByteForTheNextKey) {
    auto map = xobject_cast<Xmap>(decode({0x21, 0x02, 0x00, 0x55, 0x10, 0x07}));
    ASSERT_TRUE(map);
    const auto& pairs = *map->xkeyValuePairArray;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].key, 0);
    EXPECT_FALSE(pairs[0].xObject);
    EXPECT_EQ(pairs[1].key, 0x55);
    EXPECT_EQ(xobject_cast<Xint>(pairs[1].xObject)->value, 7);
    EXPECT_FALSE(decode({0x55}));
}

TEST(Xobject, WriterTreeRoundTrips) {
    const XValue tree = XValue::map({
        {0, XValue::integer(200)},
        {1, XValue::text("成功")},
        {2, XValue::array(0x21, {XValue::map({{1, XValue::bytes({0, 1, 2})},
                                              {2, XValue::integer(-987654321012)}}),
                                 XValue::map({})})},
        {3, XValue::array(0x11, {XValue::text("a"), XValue::text("b")})},
        {4, XValue::array(0x20, {XValue::array(0x13, {XValue::real(1.5)})})},
    });
    auto map = xobject_cast<Xmap>(decode(tree.encode()));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->get<Xstring>(1)->string, "成功");
    auto records = map->get<Xarray>(2);
    ASSERT_TRUE(records && records->elementArray && records->elementArray->size() == 2);
    auto first = xobject_cast<Xmap>((*records->elementArray)[0]);
    EXPECT_EQ(first->get<XbinaryData>(1)->binaryData, (Bytes{0, 1, 2}));
    EXPECT_EQ(first->get<Xint>(2)->value, -987654321012);
    EXPECT_FALSE(xobject_cast<Xmap>((*records->elementArray)[1])->xkeyValuePairArray);
    auto texts = map->get<Xarray>(3);
    EXPECT_EQ(xobject_cast<Xstring>((*texts->elementArray)[1])->string, "b");
    auto nested = xobject_cast<Xarray>((*map->get<Xarray>(4)->elementArray)[0]);
    EXPECT_EQ(xobject_cast<Xdouble>((*nested->elementArray)[0])->doubleValue, 1.5);
}

TEST(Xobject, DamagedInputGivesNothing) {
    const Bytes cases[] = {
        {},                                     // empty buffer
        {0x10},                                 // integer without its varint
        {0x10, 0x80},                           // varint cut after a continuation
        {0x13, 0x40, 0x09, 0x21},               // real cut short
        {0x21, 0x02, 0x00, 0x10, 0x05},         // second pair missing
        {0x21, 0x01},                           // key missing
        {0x21, 0x01, 0x00},                     // value missing after key
        {0x20, 0x05, 0x10, 0x01},               // fewer elements than counted
        {0x20, 0x02},                           // element tag missing
        {0x20, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x10, 0x01},  // huge count, tiny buffer
        {0x21, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x10},
    };
    for (const Bytes& c : cases) {
        EXPECT_FALSE(decode(c)) << ::testing::PrintToString(c);
        if (c.size() > 1 && c[0] == 0x21) {  // the same map read without its tag
            EXPECT_FALSE(DecodeXobject::getXmapWithData(std::span(c).subspan(1)))
                << ::testing::PrintToString(c);
        }
    }
}

TEST(Xobject, ValueCountIsLimited) {
    // Enough bytes for the count, but more values than one answer may hold.
    Bytes many{0x20};
    const Bytes n = encodeVarint(XobjectCursor::kMaxValues + 1);
    many.insert(many.end(), n.begin(), n.end());
    many.push_back(0x10);
    many.resize(many.size() + XobjectCursor::kMaxValues + 1, 0x00);
    EXPECT_FALSE(decode(many));
    many[0] = 0x21;  // as many pairs
    EXPECT_FALSE(decode(many));
}

TEST(Xobject, NestingIsLimited) {
    // 20 01 20 | 01 20 | ... | 00: an array holding an array holding ... an empty array.
    auto build = [](int levels) {
        Bytes b{0x20};
        for (int i = 1; i < levels; ++i) b.insert(b.end(), {0x01, 0x20});
        b.push_back(0x00);
        return b;
    };
    EXPECT_TRUE(decode(build(XobjectCursor::kMaxDepth)));
    EXPECT_FALSE(decode(build(XobjectCursor::kMaxDepth + 2)));
    EXPECT_FALSE(decode(build(100000)));  // would exhaust the stack without the limit
}

// Values of one answer share its allocation; one kept after the rest are dropped stays whole.
TEST(Xobject, ValueKeptAfterItsAnswerIsDroppedStaysWhole) {
    std::vector<XValue> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back(XValue::map({{0, XValue::integer(i)}, {1, XValue::text(std::string(40, 'a' + i % 26))}}));
    const Bytes bytes = XValue::map({{2, XValue::array(0x21, std::move(rows))}}).encode();
    std::shared_ptr<Xmap> kept;
    {
        auto top = xobject_cast<Xmap>(decode(bytes));
        ASSERT_TRUE(top);
        auto list = top->get<Xarray>(2);
        ASSERT_TRUE(list && list->elementArray);
        kept = xobject_cast<Xmap>(list->elementArray->back());
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->get<Xint>(0)->value, 2999);
    EXPECT_EQ(kept->get<Xstring>(1)->string, std::string(40, 'a' + 2999 % 26));
}

// A decoded text's bytes belong to its answer: a copy of the text, and the string a record
// keeps, stay whole once the answer is gone; an absent text stays absent.
TEST(Xobject, TextCopiedOutOutlivesItsAnswer) {
    const Bytes bytes = XValue::map({{1, XValue::text("广州塔")}}).encode();
    XstringText copy;
    std::optional<std::string> kept, absent = "x";
    {
        auto map = xobject_cast<Xmap>(decode(bytes));
        ASSERT_TRUE(map);
        copy = map->get<Xstring>(1)->string;
        kept = map->get<Xstring>(1)->string;
        map->xkeyValuePairArray->push_back({3, std::make_shared<Xstring>()});
        absent = map->get<Xstring>(3)->string;
    }
    EXPECT_EQ(copy, "广州塔");
    EXPECT_EQ(kept, "广州塔");
    EXPECT_FALSE(absent);
}
