/*
 * Turns ArchiveValue trees into property-list values and back, and wraps the result in a header
 * dictionary that is checked on reading. encode walks a value depth first, writing scalars as
 * their own property-list types and everything else as dictionaries tagged under the class key.
 * decode reverses this and rebuilds records through factories looked up by class name in one
 * locked static registry. The archived helpers bind a getter and setter to a field by reference.
 */
#include "kit/base/keyed_archive.h"

#include "kit/base/plist.h"

#include <map>
#include <mutex>

namespace kit {

namespace {

constexpr const char* kArchiverName = "KovraKeyedArchive";
constexpr int64_t kVersion = 1;
constexpr const char* kClassKey = "$class";

// The class-name-to-factory map is shared by every thread and guarded by its own mutex.
struct Registry {
    std::mutex mutex;
    // std::less<> lets make look up a string_view without building a string.
    std::map<std::string, ArchiveClasses::Factory, std::less<>> factories;
};

Registry& registry() {
    static Registry r;
    return r;
}

PlistValue tagged(const char* className) {
    PlistValue d;
    d.set(kClassKey, className);
    return d;
}

// `depth` is the nesting level of the property-list node being made; the limit leaves room
// for the leaves of a tagged dictionary so the reader accepts whatever is written.
std::optional<PlistValue> encode(const ArchiveValue& v, int depth) {
    // Each array item adds one level and each record property adds one. A dictionary value adds
    // two, because it sits in the values array of a tagged dictionary.
    if (depth >= kMaxPlistDepth - 1) return std::nullopt;
    if (v.isNull()) return tagged("$null");
    if (auto s = v.string()) return PlistValue(*s);
    if (auto b = v.boolean()) return PlistValue(*b);
    // Integers are tested before reals, since real() also answers for integers and would turn them
    // into doubles.
    if (auto i = v.integer()) return PlistValue(*i);
    if (auto r = v.real()) return PlistValue(*r);
    if (auto d = v.data()) return PlistValue(*d);
    if (auto t = v.date()) return PlistValue(*t);
    if (auto p = v.point()) {
        PlistValue d = tagged("$point");
        d.set("x", double(p->x));
        d.set("y", double(p->y));
        return d;
    }
    if (auto a = v.array()) {
        PlistValue::Array out;
        out.reserve(a->size());
        for (const auto& item : *a) {
            auto e = encode(item, depth + 1);
            if (!e) return std::nullopt;
            out.push_back(std::move(*e));
        }
        return PlistValue(std::move(out));
    }
    if (auto dict = v.dictionary()) {
        PlistValue::Array keys, values;
        for (const auto& [key, item] : *dict) {
            auto e = encode(item, depth + 2);
            if (!e) return std::nullopt;
            keys.emplace_back(key);
            values.push_back(std::move(*e));
        }
        PlistValue d = tagged("$dict");
        d.set("keys", std::move(keys));
        d.set("values", std::move(values));
        return d;
    }
    // Every other alternative has returned above, and the record constructor stores only non-null
    // pointers, so record is set here.
    ArchiveValue::Record record = v.record();
    std::string className = record->archiveClassName();
    // Names starting with "$" are refused because the layout uses them for its own tags;
    // ArchiveClasses::add refuses them too.
    if (className.empty() || className[0] == '$') return std::nullopt;
    PlistValue d = tagged(className.c_str());
    for (const ArchiveProperty& p : record->archiveProperties()) {
        if (p.name.empty() || p.name[0] == '$') return std::nullopt;
        // A property without a getter is stored as nothing.
        auto e = encode(p.get ? p.get() : ArchiveValue(), depth + 1);
        if (!e) return std::nullopt;
        d.set(p.name, std::move(*e));
    }
    return d;
}

std::optional<ArchiveValue> decode(const PlistValue& v) {
    switch (v.type()) {
    case PlistValue::Type::String: return ArchiveValue(*v.string());
    case PlistValue::Type::Integer: return ArchiveValue(*v.integer());
    case PlistValue::Type::Real: return ArchiveValue(*v.real());
    case PlistValue::Type::Boolean: return ArchiveValue(*v.boolean());
    case PlistValue::Type::Data: return ArchiveValue(*v.data());
    case PlistValue::Type::Date: return ArchiveValue(*v.date());
    case PlistValue::Type::Array: {
        ArchiveValue::Array out;
        out.reserve(v.array()->size());
        for (const auto& item : *v.array()) {
            auto d = decode(item);
            if (!d) return std::nullopt;
            out.push_back(std::move(*d));
        }
        return ArchiveValue(std::move(out));
    }
    // A dictionary leaves the switch to be read by its class tag.
    case PlistValue::Type::Dictionary: break;
    }
    const PlistValue* tag = v.find(kClassKey);
    const std::string* className = tag ? tag->string() : nullptr;
    // A dictionary without a text class tag is not part of the layout.
    if (!className) return std::nullopt;
    if (*className == "$null") return ArchiveValue();
    if (*className == "$point") {
        const PlistValue* x = v.find("x");
        const PlistValue* y = v.find("y");
        if (!x || !y || !x->real() || !y->real()) return std::nullopt;
        // The coordinates are narrowed from double to float.
        return ArchiveValue(Point{float(*x->real()), float(*y->real())});
    }
    if (*className == "$dict") {
        const PlistValue* keys = v.find("keys");
        const PlistValue* values = v.find("values");
        if (!keys || !values || !keys->array() || !values->array() ||
            keys->array()->size() != values->array()->size())
            return std::nullopt;
        ArchiveValue::Dictionary out;
        // Every key must be text; duplicate keys are all kept in order, since Dictionary is a list
        // of pairs.
        for (size_t i = 0; i < keys->array()->size(); ++i) {
            const std::string* key = (*keys->array())[i].string();
            auto item = decode((*values->array())[i]);
            if (!key || !item) return std::nullopt;
            out.emplace_back(*key, std::move(*item));
        }
        return ArchiveValue(std::move(out));
    }
    std::shared_ptr<Archivable> record = ArchiveClasses::make(*className);
    // An unregistered class fails the whole read.
    if (!record) return std::nullopt;
    // Walks the declared properties rather than the stored keys, so stored entries that no
    // property names are dropped.
    for (const ArchiveProperty& p : record->archiveProperties()) {
        ArchiveValue value;
        if (const PlistValue* stored = v.find(p.name)) {
            auto d = decode(*stored);
            if (!d) return std::nullopt;
            value = std::move(*d);
        }
        // A property without a setter is skipped.
        if (p.set) p.set(value);
    }
    return ArchiveValue(std::move(record));
}

}  // namespace

std::optional<int64_t> ArchiveValue::integer() const {
    // Only a stored integer counts; a real is not converted.
    if (auto p = std::get_if<int64_t>(&v_)) return *p;
    return std::nullopt;
}

std::optional<double> ArchiveValue::real() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<int64_t>(&v_)) return double(*p);
    return std::nullopt;
}

std::optional<bool> ArchiveValue::boolean() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return std::nullopt;
}

std::optional<Date> ArchiveValue::date() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    return std::nullopt;
}

std::optional<Point> ArchiveValue::point() const {
    if (auto p = std::get_if<Point>(&v_)) return *p;
    return std::nullopt;
}

ArchiveValue::Record ArchiveValue::record() const {
    if (auto p = std::get_if<Record>(&v_)) return *p;
    return nullptr;
}

// Refuses empty names, reserved "$" names and empty factories; adding a name again replaces its
// factory.
bool ArchiveClasses::add(std::string className, Factory make) {
    if (className.empty() || className[0] == '$' || !make) return false;
    std::lock_guard lock(registry().mutex);
    registry().factories[std::move(className)] = std::move(make);
    return true;
}

std::shared_ptr<Archivable> ArchiveClasses::make(std::string_view className) {
    Factory f;
    {
        std::lock_guard lock(registry().mutex);
        auto it = registry().factories.find(className);
        if (it == registry().factories.end()) return nullptr;
        f = it->second;
    }
    // The factory is called outside the lock, so it may itself add or make classes without
    // deadlock.
    return f();
}

// The lambdas keep a reference to field, so the property must not outlive the object that holds
// it.
ArchiveProperty archived(std::string name, std::string& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) {
                const std::string* s = v.string();
                field = s ? *s : std::string();
            }};
}

// An absent string is stored as nothing, and anything other than text reads back as absent.
ArchiveProperty archived(std::string name, std::optional<std::string>& field) {
    return {std::move(name), [&field] { return field ? ArchiveValue(*field) : ArchiveValue(); },
            [&field](const ArchiveValue& v) {
                const std::string* s = v.string();
                field = s ? std::optional<std::string>(*s) : std::nullopt;
            }};
}

ArchiveProperty archived(std::string name, bool& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) { field = v.boolean().value_or(false); }};
}

// Reading goes through real(), so a stored integer also fills the double.
ArchiveProperty archived(std::string name, double& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) { field = v.real().value_or(0.0); }};
}

ArchiveProperty archived(std::string name, std::optional<Date>& field) {
    return {std::move(name), [&field] { return field ? ArchiveValue(*field) : ArchiveValue(); },
            [&field](const ArchiveValue& v) { field = v.date(); }};
}

ArchiveProperty archived(std::string name, std::optional<Point>& field) {
    return {std::move(name), [&field] { return field ? ArchiveValue(*field) : ArchiveValue(); },
            [&field](const ArchiveValue& v) { field = v.point(); }};
}

ArchiveProperty archived(std::string name, ArchiveValue::Data& field) {
    return {std::move(name), [&field] { return ArchiveValue(field); },
            [&field](const ArchiveValue& v) {
                const ArchiveValue::Data* d = v.data();
                field = d ? *d : ArchiveValue::Data();
            }};
}

ArchiveProperty archived(std::string name, ArchiveValue& field) {
    // The getter returns a copy of the value; a record inside it is shared, not duplicated.
    return {std::move(name), [&field] { return field; },
            [&field](const ArchiveValue& v) { field = v; }};
}

std::optional<std::vector<uint8_t>> archiveData(const ArchiveValue& root) {
    // Starts at depth 1 because the top value lies inside the file's root dictionary.
    auto top = encode(root, 1);
    if (!top) return std::nullopt;
    PlistValue file;
    file.set("$archiver", kArchiverName);
    file.set("$version", kVersion);
    file.set("$top", std::move(*top));
    std::vector<uint8_t> bytes = toBinaryPropertyList(file);
    // An empty result from the property-list writer counts as failure.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<ArchiveValue> unarchiveData(std::span<const uint8_t> bytes) {
    auto file = parsePropertyList(bytes);
    if (!file) return std::nullopt;
    const PlistValue* archiver = file->find("$archiver");
    const PlistValue* version = file->find("$version");
    const PlistValue* top = file->find("$top");
    // A missing or non-integer version gives an empty optional, which never equals kVersion.
    if (!archiver || !archiver->string() || *archiver->string() != kArchiverName || !version ||
        version->integer() != kVersion || !top)
        return std::nullopt;
    return decode(*top);
}

bool archiveToFile(const std::filesystem::path& file, const ArchiveValue& root) {
    auto bytes = archiveData(root);
    // Nothing is written when encoding fails.
    return bytes && writeFileAtomically(file, std::span<const uint8_t>(*bytes));
}

std::optional<ArchiveValue> unarchiveFile(const std::filesystem::path& file, size_t maxBytes) {
    auto bytes = readFile(file, maxBytes);
    if (!bytes) return std::nullopt;
    return unarchiveData(*bytes);
}

}  // namespace kit
