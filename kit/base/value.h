// A small tagged value for notification payloads and command parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>

#include "kit/base/geometry.h"

namespace kit {

// A shared object carried by a Value, remembered with the type it was stored as.
// It is read back only as exactly that type: store a polymorphic object through
// its base pointer and cast after reading it back.
struct ValueObject {
    std::shared_ptr<void> pointer;
    const std::type_info* type = nullptr;
    bool operator==(const ValueObject& o) const { return pointer == o.pointer; }
};

class Value {
public:
    enum class Kind { None, Point, Size, Rect, Bool, Int, Double, String, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(Point p) : v_(p) {}
    Value(Size s) : v_(s) {}
    Value(const Rect& r) : v_(r) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t{i}) {}
    Value(long i) : v_(int64_t{i}) {}
    Value(long long i) : v_(int64_t{i}) {}
    Value(unsigned i) : v_(int64_t{i}) {}
    Value(unsigned long i) : v_(static_cast<int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(double{d}) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    template <class T>
    Value(std::shared_ptr<T> object) {
        if (object) v_ = ValueObject{std::shared_ptr<void>(std::move(object)), &typeid(T)};
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    explicit operator bool() const { return !isNone(); }

    // Typed reads: nullptr when the value holds something else.
    const Point* point() const { return std::get_if<Point>(&v_); }
    const Size* size() const { return std::get_if<Size>(&v_); }
    const Rect* rect() const { return std::get_if<Rect>(&v_); }
    const bool* boolean() const { return std::get_if<bool>(&v_); }
    const int64_t* integer() const { return std::get_if<int64_t>(&v_); }
    const double* real() const { return std::get_if<double>(&v_); }
    const std::string* string() const { return std::get_if<std::string>(&v_); }

    template <class T>
    std::shared_ptr<T> object() const {
        auto* o = std::get_if<ValueObject>(&v_);
        if (!o || *o->type != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(o->pointer);
    }

    // Number reads that convert between bool, integer and double; `fallback` otherwise.
    double toDouble(double fallback = 0) const;
    int64_t toInt(int64_t fallback = 0) const;
    bool toBool(bool fallback = false) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, Point, Size, Rect, bool, int64_t, double, std::string, ValueObject>
        v_;
};

}  // namespace kit
