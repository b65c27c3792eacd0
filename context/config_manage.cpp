/*
 * Keeps a flat map of string settings backed by a property-list file. The constructor calls load,
 * which reads the file's top-level dictionary and turns each scalar into text through asText. The
 * typed getters parse that text on each call, setValue changes memory only, and writeToFile writes
 * the whole map back with every value as a string.
 */
#include "context/config_manage.h"

#include "kit/base/plist.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace {

// Scalars of other types are kept as the text they would have been written as.
std::optional<std::string> asText(const kit::PlistValue& v) {
    if (const auto* s = v.string()) return *s;
    switch (v.type()) {
    // For example, the integer 42 is kept as "42".
    case kit::PlistValue::Type::Integer: return std::to_string(*v.integer());
    // A boolean read here comes back as the string "YES" or "NO" once the store is written.
    case kit::PlistValue::Type::Boolean: return *v.boolean() ? "YES" : "NO";
    case kit::PlistValue::Type::Real: {
        char buf[64];
        // Without a precision argument, to_chars gives the shortest text that reads back to the
        // same double, for example 0.5 as "0.5".
        auto r = std::to_chars(buf, buf + sizeof buf, *v.real());
        return std::string(buf, r.ptr);
    }
    // Values of any other type are dropped, so their keys are absent from the store.
    default: return std::nullopt;
    }
}

}  // namespace

ConfigManage::ConfigManage(std::filesystem::path file) : fileName_(std::move(file)) { load(); }

std::shared_ptr<ConfigManage> ConfigManage::initWithFile(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    return std::make_shared<ConfigManage>(file);
}

void ConfigManage::load() {
    // Cleared first, so a failed read leaves an empty store rather than entries from before.
    dictionary_.clear();
    if (fileName_.empty()) return;
    auto root = kit::readPropertyList(fileName_);
    if (!root || !root->dictionary()) return;
    for (const auto& [key, value] : *root->dictionary())
        if (auto text = asText(value)) dictionary_[key] = std::move(*text);
}

std::optional<std::string> ConfigManage::getConfigStringValueFromKey(std::string_view key) const {
    auto it = dictionary_.find(std::string(key));
    if (it == dictionary_.end()) return std::nullopt;
    return it->second;
}

long ConfigManage::getConfigIntValueFromKey(std::string_view key, int baseValue) const {
    auto text = getConfigStringValueFromKey(key);
    // A stored "-1" gives the same answer as a missing key.
    if (!text) return -1;
    // A base of 0 becomes 10, which keeps strtol from guessing the base from a "0x" or "0" prefix.
    int base = baseValue < 1 ? 10 : baseValue;
    // strtol accepts no base of 1 or above 36. For valid bases, "ff" in base 16 gives 255, and
    // "12abc" in base 10 gives 12.
    if (base == 1 || base > 36) return 0;
    return std::strtol(text->c_str(), nullptr, base);
}

double ConfigManage::getConfigFloatValueFromKey(std::string_view key) const {
    auto text = getConfigStringValueFromKey(key);
    if (!text) return -1.0;
    // Locale-independent: leading space and a plus sign are allowed, as the settings were
    // always written with a decimal point.
    const char* p = text->c_str();
    const char* end = p + text->size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && *p == '+') ++p;
    double value = 0;
    auto r = std::from_chars(p, end, value);
    // from_chars reports an error when no number starts at p or the value is out of range;
    // trailing text is ignored, so "  +2.5kg" gives 2.5 and "abc" gives 0.
    if (r.ec != std::errc()) return 0;
    return value;
}

void ConfigManage::setValue(const std::optional<std::string>& value, const std::string& forKey) {
    // Passing nothing erases the key, so it is missing from the next write.
    if (value)
        dictionary_[forKey] = *value;
    else
        dictionary_.erase(forKey);
}

bool ConfigManage::writeToFile() const {
    if (fileName_.empty()) return false;
    kit::PlistValue root;
    // Every value goes back as a string, so a loaded integer 5 is written as the string "5".
    for (const auto& [key, value] : dictionary_) root.set(key, value);
    return kit::writePropertyListXml(fileName_, root);
}
