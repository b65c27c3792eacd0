#include "protocol/auxiliary_func_arrays.h"

#include <gtest/gtest.h>

#include <climits>

#include "protocol/decode_xobject.h"
#include "tests/support/xobject_writer.h"

using testing_support::XValue;

namespace {

std::shared_ptr<Xarray> ints(std::vector<int64_t> values) {
    std::vector<XValue> elements;
    for (int64_t v : values) elements.push_back(XValue::integer(v));
    auto a = xobject_cast<Xarray>(
        DecodeXobject::getXobjectWithData(XValue::array(0x10, elements).encode()));
    EXPECT_TRUE(a);
    return a;
}

}  // namespace

TEST(AuxiliaryFuncArrays, IntegersAndDegrees) {
    std::vector<int64_t> list{99, 98};  // emptied first
    AuxiliaryFunc::parseIntArray(list, ints({1, -2, INT64_MAX}).get());
    EXPECT_EQ(list, (std::vector<int64_t>{1, -2, INT64_MAX}));

    std::vector<float> degrees;
    AuxiliaryFunc::parseNormalFloatArray(degrees, ints({11639000, -100000, 0}).get());
    EXPECT_EQ(degrees, (std::vector<float>{116.39f, -1.0f, 0.0f}));
}

TEST(AuxiliaryFuncArrays, AscendingIsARunning32BitSum) {
    std::vector<float> list;
    AuxiliaryFunc::parseAscendingFloatArray(list, ints({100, 200, -50}).get());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0], 0.001f);
    EXPECT_FLOAT_EQ(list[1], 0.003f);
    EXPECT_FLOAT_EQ(list[2], 0.0025f);

    // Each value is taken to 32 bits and the sum wraps in 32 bits.
    AuxiliaryFunc::parseAscendingFloatArray(list, ints({INT32_MAX, 1, (int64_t{1} << 32) + 5}).get());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[1], static_cast<float>(INT32_MIN / 100000.0));
    EXPECT_FLOAT_EQ(list[2], static_cast<float>((INT32_MIN + 5) / 100000.0));
}

TEST(AuxiliaryFuncArrays, TextsSkipAbsentOnes) {
    auto a = xobject_cast<Xarray>(DecodeXobject::getXobjectWithData(
        XValue::array(0x11, {XValue::text("东城"), XValue::text(""), XValue::text("西城")})
            .encode()));
    std::vector<std::string> list{"old"};
    AuxiliaryFunc::parseStringArray(list, a.get());
    EXPECT_EQ(list, (std::vector<std::string>{"东城", "西城"}));
}

TEST(AuxiliaryFuncArrays, NothingToReadLeavesTheListAlone) {
    std::vector<int64_t> list{7};
    AuxiliaryFunc::parseIntArray(list, nullptr);
    auto empty = xobject_cast<Xarray>(DecodeXobject::getXobjectWithData(std::vector<uint8_t>{0x20, 0x00}));
    AuxiliaryFunc::parseIntArray(list, empty.get());
    EXPECT_EQ(list, (std::vector<int64_t>{7}));

    // Elements of another kind are not numbers.
    auto texts = xobject_cast<Xarray>(
        DecodeXobject::getXobjectWithData(XValue::array(0x11, {XValue::text("5")}).encode()));
    AuxiliaryFunc::parseIntArray(list, texts.get());
    EXPECT_TRUE(list.empty());
}
