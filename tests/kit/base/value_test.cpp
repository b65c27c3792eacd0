/*
 * Tests the tagged value type. Each kind is read back only through its own accessor, numbers
 * convert with a fallback when they cannot, and objects read back only as the exact pointer type
 * they were stored as.
 */
#include "kit/base/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The virtual destructor makes Base polymorphic, which dynamic_pointer_cast below needs.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {
    int n = 7;
};

TEST(Value, HoldsEachKindAndReadsOnlyThatKind) {
    EXPECT_TRUE(kit::Value().isNone());
    EXPECT_FALSE(kit::Value());

    kit::Value p(kit::Point{1, 2});
    ASSERT_NE(p.point(), nullptr);
    EXPECT_EQ(*p.point(), (kit::Point{1, 2}));
    // An accessor for another kind returns null instead of converting.
    EXPECT_EQ(p.size(), nullptr);

    EXPECT_EQ(*kit::Value(kit::Size{3, 4}).size(), (kit::Size{3, 4}));
    EXPECT_EQ(*kit::Value(kit::Rect(1, 2, 3, 4)).rect(), kit::Rect(1, 2, 3, 4));
    EXPECT_EQ(kit::Value(true).kind(), kit::Value::Kind::Bool);
    EXPECT_EQ(*kit::Value(42).integer(), 42);
    EXPECT_EQ(*kit::Value(int64_t{1} << 40).integer(), int64_t{1} << 40);
    EXPECT_EQ(*kit::Value(2.5).real(), 2.5);
    EXPECT_EQ(*kit::Value("abc").string(), "abc");
    EXPECT_EQ(kit::Value(static_cast<const char*>(nullptr)).string()->size(), 0u);
}

TEST(Value, NumberConversions) {
    EXPECT_EQ(kit::Value(3).toDouble(), 3.0);
    EXPECT_EQ(kit::Value(3.9).toInt(), 3);
    EXPECT_EQ(kit::Value(true).toInt(), 1);
    EXPECT_TRUE(kit::Value(0.5).toBool());
    // Strings are not parsed, so the fallback is returned.
    EXPECT_EQ(kit::Value("7").toInt(-1), -1);
    EXPECT_EQ(kit::Value(1e300).toInt(-1), -1);  // out of range is not converted
    EXPECT_EQ(kit::Value(std::nan("")).toInt(-1), -1);
}

TEST(Value, ObjectsReadBackOnlyAsTheTypeTheyWereStoredAs) {
    auto d = std::make_shared<Derived>();
    kit::Value exact(d);
    EXPECT_EQ(exact.object<Derived>(), d);
    // Stored as Derived, the object is not returned as Base, even though Derived derives from it.
    EXPECT_EQ(exact.object<Base>(), nullptr);
    EXPECT_EQ(exact.object<int>(), nullptr);

    kit::Value viaBase{std::shared_ptr<Base>(d)};
    auto back = std::dynamic_pointer_cast<Derived>(viaBase.object<Base>());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->n, 7);

    EXPECT_TRUE(kit::Value(std::shared_ptr<Derived>()).isNone());
    // Values are equal only when they hold the same object.
    EXPECT_EQ(kit::Value(d), kit::Value(d));
    EXPECT_NE(kit::Value(d), kit::Value(std::make_shared<Derived>()));
}

}  // namespace
