/*
 * Encodes and decodes archivable records by walking the property list each object reports through
 * archiveProperties, always skipping the names "hash" and "superclass". Encoding runs
 * propertyNameValueDelegate, which hands each property's current value to actionWithPropertyName,
 * and that appends a (name, value) pair to the coder. Decoding looks each property's name up in
 * the coder with findIn and passes the found value, or an empty ArchiveValue, to that property's
 * setter.
 */
#include "context/coder_base_class.h"

namespace {

bool isExcluded(const std::string& name) { return name == "hash" || name == "superclass"; }

// A linear scan, so lookups cost one pass over the coder per property; when a name appears twice,
// the first pair wins.
const kit::ArchiveValue* findIn(const CoderBaseClass::Coder& coder, const std::string& name) {
    for (const auto& [key, value] : coder)
        if (key == name) return &value;
    return nullptr;
}

}  // namespace

void CoderBaseClass::encodeWithCoder(Coder& coder) {
    AuxiliaryFunc::propertyNameValueDelegate(
        [&](const std::string& name, const kit::ArchiveValue& value) {
            actionWithPropertyName(name, value, coder);
        },
        *this);
}

void CoderBaseClass::initWithCoder(const Coder& coder) {
    for (auto& property : archiveProperties()) {
        // Empty names are skipped here for decoding; for encoding the same check sits in
        // actionWithPropertyName.
        if (property.name.empty() || isExcluded(property.name)) continue;
        const auto* value = findIn(coder, property.name);
        // A property without a setter is left untouched, while one whose name is absent from the
        // coder is given an empty value instead of keeping what it held.
        if (property.set) property.set(value ? *value : kit::ArchiveValue());
    }
}

void CoderBaseClass::actionWithPropertyName(const std::string& name,
                                            const kit::ArchiveValue& propertyValue, Coder& parameter) {
    if (name.empty()) return;
    // Appends without looking for an existing key, so encoding twice into one coder leaves two
    // pairs per name, and decoding then reads the first.
    parameter.emplace_back(name, propertyValue);
}

void CoderBaseClass::actionWithPropertyName(const std::string& name, const Coder& parameter) {
    if (name.empty()) return;
    for (auto& property : archiveProperties()) {
        // Every listed property with this name and a setter receives the value, not just the first
        // match.
        if (property.name != name || !property.set) continue;
        const auto* value = findIn(parameter, name);
        property.set(value ? *value : kit::ArchiveValue());
    }
}

namespace AuxiliaryFunc {

void propertyNameValueDelegate(
    const std::function<void(const std::string& name, const kit::ArchiveValue& value)>& delegate,
    kit::Archivable& object) {
    if (!delegate) return;
    for (const auto& property : object.archiveProperties()) {
        if (isExcluded(property.name)) continue;
        // A property without a getter is still reported, with an empty value, so it still gets an
        // entry in the coder.
        delegate(property.name, property.get ? property.get() : kit::ArchiveValue());
    }
}

void setPropertyValueWithPropertyNameDelegate(
    const std::function<void(const std::string& name,
                             const std::function<void(const kit::ArchiveValue&)>& setter)>& delegate,
    kit::Archivable& object) {
    if (!delegate) return;
    for (const auto& property : object.archiveProperties()) {
        // Unlike the value walk, properties without a setter are left out entirely.
        if (isExcluded(property.name) || !property.set) continue;
        delegate(property.name, property.set);
    }
}

}  // namespace AuxiliaryFunc
