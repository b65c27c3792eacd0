// Property lists: a small value tree, read from XML or binary form, written as XML or binary.
#pragma once

#include "kit/base/date.h"
#include "kit/base/paths.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

class PlistValue {
public:
    enum class Type { Dictionary, Array, String, Integer, Real, Boolean, Data, Date };
    using Array = std::vector<PlistValue>;
    using Entry = std::pair<std::string, PlistValue>;
    using Dictionary = std::vector<Entry>;  // keys unique, in insertion (or file) order
    using Data = std::vector<uint8_t>;

    PlistValue() : v_(Dictionary{}) {}
    PlistValue(Dictionary d);
    PlistValue(Array a) : v_(std::move(a)) {}
    PlistValue(std::string s) : v_(std::move(s)) {}
    PlistValue(std::string_view s) : v_(std::string(s)) {}
    PlistValue(const char* s) : v_(std::string(s)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    PlistValue(T i) : v_(static_cast<int64_t>(i)) {}
    PlistValue(double d) : v_(d) {}
    PlistValue(bool b) : v_(b) {}
    PlistValue(Data d) : v_(std::move(d)) {}
    PlistValue(Date d) : v_(d) {}

    Type type() const { return static_cast<Type>(v_.index()); }

    // Each accessor gives nothing (null) when the value is of another type.
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&v_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&v_); }
    const Array* array() const { return std::get_if<Array>(&v_); }
    Array* array() { return std::get_if<Array>(&v_); }
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    std::optional<int64_t> integer() const;
    std::optional<double> real() const;  // integers too
    std::optional<bool> boolean() const;
    const Data* data() const { return std::get_if<Data>(&v_); }
    std::optional<Date> date() const;

    // Dictionary helpers; on other types find gives null and set/remove do nothing.
    const PlistValue* find(std::string_view key) const;
    PlistValue* find(std::string_view key);
    void set(std::string key, PlistValue value);  // replaces in place or appends
    bool remove(std::string_view key);

    bool operator==(const PlistValue&) const = default;

private:
    std::variant<Dictionary, Array, std::string, int64_t, double, bool, Data, Date> v_;
};

// Reads either form (binary when it starts with "bplist00"). Damaged, truncated, deeper than
// kMaxPlistDepth or holding types that a property list of ours never has: nothing.
constexpr int kMaxPlistDepth = 64;
std::optional<PlistValue> parsePropertyList(std::span<const uint8_t> bytes);
std::optional<PlistValue> readPropertyList(const std::filesystem::path& file,
                                           size_t maxBytes = kDefaultMaxFileSize);

// Empty when a text or key holds a NUL character, which the stored forms cannot keep.
std::string toXmlPropertyList(const PlistValue& value);
std::vector<uint8_t> toBinaryPropertyList(const PlistValue& value);

// Atomic writes (see writeFileAtomically).
bool writePropertyListXml(const std::filesystem::path& file, const PlistValue& value);
bool writePropertyListBinary(const std::filesystem::path& file, const PlistValue& value);

}  // namespace kit
