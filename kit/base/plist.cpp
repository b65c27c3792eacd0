/*
 * Converts between the PlistValue tree and libplist's node trees, in both directions. Parsing
 * first checks the size, then pre-scans the nesting with the plist_depth checks, then lets
 * libplist build its nodes and walks them with fromNode into a PlistValue. Any node type fromNode
 * does not handle fails the whole parse, not just that branch. Writing first refuses texts with
 * NUL characters, then builds nodes with toNode, serializes them through libplist and hands the
 * bytes to writeFileAtomically. The dictionary helpers search linearly, and set is the one path
 * that keeps keys unique.
 */
#include "kit/base/plist.h"

#include "kit/base/plist_depth.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace kit {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr double kPlistEpoch = 978307200.0;

// Deleter for PlistPtr, so that a libplist tree is released with plist_free on every return path.
struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Recursive copy of a libplist node into out. Each nested container adds one to depth, so a tree
// deeper than kMaxPlistDepth fails even if the pre-scan let it through. On failure out is left as
// it was.
bool fromNode(plist_t node, int depth, PlistValue& out) {
    if (!node || depth > kMaxPlistDepth) return false;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        PlistValue::Dictionary d;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it) return false;
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the dictionary; the key may still have been allocated,
            // so it is freed here as well.
            if (!item) {
                std::free(key);
                break;
            }
            PlistValue child;
            // A missing key or a child that fails to convert fails the whole dictionary.
            ok = key && fromNode(item, depth + 1, child);
            std::string k = key ? key : "";
            std::free(key);
            if (!ok) break;
            d.emplace_back(std::move(k), std::move(child));
        }
        std::free(it);
        if (!ok) return false;
        // Goes through the Dictionary constructor, which uses set, so repeated keys collapse. For
        // example {a:1, b:2, a:3} becomes [(a,3), (b,2)]: the first position is kept with the last
        // value.
        out = PlistValue(std::move(d));
        return true;
    }
    case PLIST_ARRAY: {
        PlistValue::Array a;
        uint32_t n = plist_array_get_size(node);
        // The count comes from the input, so at most 4096 slots are reserved up front; longer
        // arrays grow as items arrive.
        a.reserve(std::min<uint32_t>(n, 4096));
        for (uint32_t i = 0; i < n; ++i) {
            PlistValue child;
            if (!fromNode(plist_array_get_item(node, i), depth + 1, child)) return false;
            a.push_back(std::move(child));
        }
        out = PlistValue(std::move(a));
        return true;
    }
    case PLIST_STRING: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        if (!s) return false;
        out = PlistValue(std::string(s, size_t(len)));
        return true;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // The unsigned value is stored in the signed variant slot.
        out = PlistValue(static_cast<int64_t>(v));
        return true;
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        out = PlistValue(v);
        return true;
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        out = PlistValue(v != 0);
        return true;
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        if (!p && len) return false;
        auto bytes = reinterpret_cast<const uint8_t*>(p);
        out = PlistValue(PlistValue::Data(bytes, bytes + len));
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds and microseconds are folded into one double. For example sec = 10 and usec =
        // 500000 give 978307210.5.
        out = PlistValue(Date{kPlistEpoch + sec + usec / 1e6});
        return true;
    }
    default:
        return false;  // keys out of place, archiver UIDs, unknown nodes
    }
}

// Builds a fresh libplist tree that the caller owns. Dictionary entries go in in their stored
// order.
plist_t toNode(const PlistValue& v) {
    switch (v.type()) {
    case PlistValue::Type::Dictionary: {
        plist_t d = plist_new_dict();
        for (const auto& [key, child] : *v.dictionary())
            plist_dict_set_item(d, key.c_str(), toNode(child));
        return d;
    }
    case PlistValue::Type::Array: {
        plist_t a = plist_new_array();
        for (const auto& child : *v.array()) plist_array_append_item(a, toNode(child));
        return a;
    }
    case PlistValue::Type::String: return plist_new_string(v.string()->c_str());
    case PlistValue::Type::Integer: return plist_new_uint(static_cast<uint64_t>(*v.integer()));
    case PlistValue::Type::Real: return plist_new_real(*v.real());
    case PlistValue::Type::Boolean: return plist_new_bool(*v.boolean() ? 1 : 0);
    case PlistValue::Type::Data: {
        const auto& d = *v.data();
        return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case PlistValue::Type::Date: {
        // Splits the time into whole seconds and rounded microseconds. For example s = 1.5 gives
        // whole 1 and usec 500000.
        double s = v.date()->seconds - kPlistEpoch;
        if (!std::isfinite(s)) s = 0;
        double whole = std::floor(s);
        // The stored form holds 32-bit seconds: 1933 to 2069.
        whole = std::clamp(whole, double(std::numeric_limits<int32_t>::min()),
                           double(std::numeric_limits<int32_t>::max()));
        int32_t usec = int32_t(std::lround((s - std::floor(s)) * 1e6));
        // Rounding can reach a full second, for example a fraction of 0.9999996 gives 1000000, so
        // it is held just below.
        if (usec >= 1000000) usec = 999999;
        return plist_new_date(int32_t(whole), usec);
    }
    }
    // Reached only if type() lies outside the enum, since each case above returns; the function
    // still yields a node.
    return plist_new_string("");
}

// libplist stores texts as C strings, so a NUL inside one would silently cut it short.
bool hasNul(const PlistValue& v) {
    if (auto s = v.string()) return s->find('\0') != std::string::npos;
    if (auto a = v.array()) {
        for (const auto& item : *a)
            if (hasNul(item)) return true;
    }
    if (auto d = v.dictionary()) {
        for (const auto& [key, item] : *d)
            if (key.find('\0') != std::string::npos || hasNul(item)) return true;
    }
    return false;
}

}  // namespace

// Starts from an empty dictionary and adds each entry through set, so the uniqueness rule holds
// however the input was built.
PlistValue::PlistValue(Dictionary d) : v_(Dictionary{}) {
    for (auto& [key, value] : d) set(std::move(key), std::move(value));
}

std::optional<int64_t> PlistValue::integer() const {
    if (auto p = std::get_if<int64_t>(&v_)) return *p;
    return std::nullopt;
}

std::optional<double> PlistValue::real() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    // Integers widen to double here, while integer() accepts integers only.
    if (auto p = std::get_if<int64_t>(&v_)) return double(*p);
    return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return std::nullopt;
}

std::optional<Date> PlistValue::date() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    return std::nullopt;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    const Dictionary* d = dictionary();
    if (!d) return nullptr;
    for (const auto& e : *d)
        if (e.first == key) return &e.second;
    return nullptr;
}

PlistValue* PlistValue::find(std::string_view key) {
    // Shares the const lookup. The result points into this object's own non-const storage.
    return const_cast<PlistValue*>(std::as_const(*this).find(key));
}

void PlistValue::set(std::string key, PlistValue value) {
    Dictionary* d = dictionary();
    if (!d) return;
    // An existing key keeps its position and only its value changes.
    if (PlistValue* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    d->emplace_back(std::move(key), std::move(value));
}

bool PlistValue::remove(std::string_view key) {
    Dictionary* d = dictionary();
    if (!d) return false;
    for (auto it = d->begin(); it != d->end(); ++it) {
        if (it->first == key) {
            // Keys are unique, so removing the first match removes the key.
            d->erase(it);
            return true;
        }
    }
    return false;
}

std::optional<PlistValue> parsePropertyList(std::span<const uint8_t> bytes) {
    // libplist takes 32-bit lengths. Empty input and anything longer than that are refused before
    // any parsing.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    auto data = reinterpret_cast<const char*>(bytes.data());
    auto size = static_cast<uint32_t>(bytes.size());
    plist_t root = nullptr;
    // libplist's readers recurse once per nesting level without a limit, so deep input is
    // refused before it gets there. The margin lets the tree walk below give the verdict.
    constexpr int kScanDepth = kMaxPlistDepth + 4;
    if (plist_is_binary(data, size)) {
        if (!binaryPlistNestingOk(bytes, kScanDepth)) return std::nullopt;
        plist_from_bin(data, size, &root);
    } else {
        // The XML reader wants to see the text end; give it a terminated copy.
        std::string text(data, size);
        // Input holding a NUL byte is refused outright rather than handed to the reader.
        if (text.find('\0') != std::string::npos || !xmlNestingOk(text, kScanDepth))
            return std::nullopt;
        plist_from_xml(text.c_str(), size, &root);
    }
    // Owns the tree from here on, so it is freed whether or not the conversion succeeds.
    PlistPtr owned(root);
    PlistValue out;
    // A null root means libplist rejected the input.
    if (!root || !fromNode(root, 0, out)) return std::nullopt;
    return out;
}

std::optional<PlistValue> readPropertyList(const std::filesystem::path& file, size_t maxBytes) {
    auto bytes = readFile(file, maxBytes);
    if (!bytes) return std::nullopt;
    return parsePropertyList(*bytes);
}

std::string toXmlPropertyList(const PlistValue& value) {
    // An empty result is the failure signal that writePropertyListXml checks.
    if (hasNul(value)) return {};
    PlistPtr node(toNode(value));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node.get(), &xml, &len);
    // A missing buffer from libplist yields an empty string, which callers also read as failure.
    std::string out = xml ? std::string(xml, len) : std::string();
    if (xml) plist_to_xml_free(xml);
    return out;
}

std::vector<uint8_t> toBinaryPropertyList(const PlistValue& value) {
    if (hasNul(value)) return {};
    PlistPtr node(toNode(value));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(node.get(), &bin, &len);
    std::vector<uint8_t> out;
    if (bin) out.assign(reinterpret_cast<uint8_t*>(bin), reinterpret_cast<uint8_t*>(bin) + len);
    if (bin) plist_to_bin_free(bin);
    return out;
}

bool writePropertyListXml(const std::filesystem::path& file, const PlistValue& value) {
    std::string xml = toXmlPropertyList(value);
    // Nothing is written when conversion failed, so an existing file stays as it was.
    return !xml.empty() && writeFileAtomically(file, std::string_view(xml));
}

bool writePropertyListBinary(const std::filesystem::path& file, const PlistValue& value) {
    std::vector<uint8_t> bin = toBinaryPropertyList(value);
    return !bin.empty() && writeFileAtomically(file, std::span<const uint8_t>(bin));
}

}  // namespace kit
