// Keyed archives: lists of self-archiving records kept as binary property-list files.
//
// File layout (decided once; readers refuse anything else):
//   a binary property list whose root is a dictionary, in this order
//     "$archiver" = "KovraKeyedArchive"
//     "$version"  = 1
//     "$top"      = the encoded root value
//   encoded values:
//     text, integer, real, boolean, bytes, date   the property-list value of that type
//     nothing      { "$class": "$null" }
//     point        { "$class": "$point", "x": real, "y": real }
//     list         an array of encoded values, in order
//     dictionary   { "$class": "$dict", "keys": [texts], "values": [encoded values] }
//     record       { "$class": <record class name>, <property>: <encoded value>, ... }
//                  one entry per declared property, in declaration order
// Records are stored as trees: a record referenced twice is stored twice. Property names
// never start with "$", so they cannot meet the layout's own keys.
//
// Reading gives nothing for a damaged file, a foreign layout or a record class that is not
// registered. A property missing from a stored record is handed to its setter as nothing.
#pragma once

#include "kit/base/date.h"
#include "kit/base/geometry.h"
#include "kit/base/paths.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

class Archivable;

// One archivable value: nothing, text, number, boolean, bytes, date, point, list,
// dictionary (keys in order) or record.
class ArchiveValue {
public:
    using Array = std::vector<ArchiveValue>;
    using Dictionary = std::vector<std::pair<std::string, ArchiveValue>>;
    using Data = std::vector<uint8_t>;
    using Record = std::shared_ptr<Archivable>;

    ArchiveValue() = default;
    ArchiveValue(std::nullptr_t) {}
    ArchiveValue(std::string s) : v_(std::move(s)) {}
    ArchiveValue(std::string_view s) : v_(std::string(s)) {}
    ArchiveValue(const char* s) : v_(std::string(s)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    ArchiveValue(T i) : v_(static_cast<int64_t>(i)) {}
    ArchiveValue(double d) : v_(d) {}
    ArchiveValue(bool b) : v_(b) {}
    ArchiveValue(Data d) : v_(std::move(d)) {}
    ArchiveValue(Date d) : v_(d) {}
    ArchiveValue(Point p) : v_(p) {}
    ArchiveValue(Array a) : v_(std::move(a)) {}
    ArchiveValue(Dictionary d) : v_(std::move(d)) {}
    template <std::derived_from<Archivable> T>
    ArchiveValue(std::shared_ptr<T> r) {
        if (r) v_ = Record(std::move(r));
    }

    bool isNull() const { return v_.index() == 0; }
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    std::optional<int64_t> integer() const;
    std::optional<double> real() const;  // integers too
    std::optional<bool> boolean() const;
    const Data* data() const { return std::get_if<Data>(&v_); }
    std::optional<Date> date() const;
    std::optional<Point> point() const;
    const Array* array() const { return std::get_if<Array>(&v_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&v_); }
    Record record() const;
    template <class T>
    std::shared_ptr<T> recordAs() const {
        return std::dynamic_pointer_cast<T>(record());
    }

private:
    std::variant<std::monostate, std::string, int64_t, double, bool, Data, Date, Point, Array,
                 Dictionary, Record>
        v_;
};

// One declared property of a record, bound to the record's own field.
struct ArchiveProperty {
    std::string name;
    std::function<ArchiveValue()> get;
    std::function<void(const ArchiveValue&)> set;
};

// A record that stores and restores itself through its table of properties.
class Archivable {
public:
    virtual ~Archivable() = default;
    // The name stored in the archive; it must be registered with ArchiveClasses.
    virtual std::string archiveClassName() const = 0;
    // The properties the record's own class declares, in declaration order, bound to this
    // object. A subclass lists only its own; a base's properties are not repeated.
    virtual std::vector<ArchiveProperty> archiveProperties() = 0;
};

// Makes empty records by class name while reading. Register each record class before its
// archive is read (its store does it when made).
class ArchiveClasses {
public:
    using Factory = std::function<std::shared_ptr<Archivable>()>;
    static bool add(std::string className, Factory make);
    template <std::derived_from<Archivable> T>
    static bool add(std::string className) {
        return add(std::move(className), [] { return std::make_shared<T>(); });
    }
    static std::shared_ptr<Archivable> make(std::string_view className);
};

// Property bindings for the usual field types. On reading, a value of another type (or
// nothing) resets the field: empty text, zero, false, no date, no point, no record.
ArchiveProperty archived(std::string name, std::string& field);
ArchiveProperty archived(std::string name, std::optional<std::string>& field);
ArchiveProperty archived(std::string name, bool& field);
ArchiveProperty archived(std::string name, double& field);
ArchiveProperty archived(std::string name, std::optional<Date>& field);
ArchiveProperty archived(std::string name, std::optional<Point>& field);
ArchiveProperty archived(std::string name, ArchiveValue::Data& field);
ArchiveProperty archived(std::string name, ArchiveValue& field);  // any value, kept as it is

template <std::integral T>
    requires(!std::same_as<T, bool>)
ArchiveProperty archived(std::string name, T& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) { field = static_cast<T>(v.integer().value_or(0)); }};
}

template <std::derived_from<Archivable> T>
ArchiveProperty archived(std::string name, std::shared_ptr<T>& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) { field = v.recordAs<T>(); }};
}

template <std::derived_from<Archivable> T>
ArchiveProperty archived(std::string name, std::vector<std::shared_ptr<T>>& field) {
    return {std::move(name),
            [&field] {
                ArchiveValue::Array a;
                for (const auto& r : field) a.emplace_back(r);
                return ArchiveValue(std::move(a));
            },
            [&field](const ArchiveValue& v) {
                field.clear();
                if (const auto* a = v.array())
                    for (const auto& item : *a)
                        if (auto r = item.recordAs<T>()) field.push_back(std::move(r));
            }};
}

// Bytes of the archive, or nothing when the value cannot be archived (a property name
// starting with "$", records nested deeper than the property-list limit, e.g. a cycle).
std::optional<std::vector<uint8_t>> archiveData(const ArchiveValue& root);
std::optional<ArchiveValue> unarchiveData(std::span<const uint8_t> bytes);

// Atomic write: a failure leaves the old file in place.
bool archiveToFile(const std::filesystem::path& file, const ArchiveValue& root);
std::optional<ArchiveValue> unarchiveFile(const std::filesystem::path& file,
                                          size_t maxBytes = kDefaultMaxFileSize);

}  // namespace kit
