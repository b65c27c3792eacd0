// Base of records that archive themselves property by property, and the walks over those properties.
#pragma once

#include "kit/base/keyed_archive.h"

#include <functional>
#include <string>

// A subclass lists its own properties in archiveProperties (the base's are never repeated);
// each is stored under its name, and a property missing from a stored record reads as nothing.
class CoderBaseClass : public kit::Archivable {
public:
    using Coder = kit::ArchiveValue::Dictionary;

    // Every archived property as (name, value), in declaration order.
    void encodeWithCoder(Coder& coder);
    // Hands each archived property the value stored under its name (nothing when absent).
    void initWithCoder(const Coder& coder);

    // The per-property steps of encoding and decoding; empty names are skipped.
    void actionWithPropertyName(const std::string& name, const kit::ArchiveValue& propertyValue,
                                Coder& parameter);
    void actionWithPropertyName(const std::string& name, const Coder& parameter);

    // Lists remove records equal to a given one; records are equal when they are the same
    // object unless a subclass says otherwise.
    virtual bool isEqual(const kit::Archivable& other) const { return this == &other; }
};

namespace AuxiliaryFunc {

// For each property the object's own class declares ("hash" and "superclass" never count):
// its name and current value, in declaration order.
void propertyNameValueDelegate(
    const std::function<void(const std::string& name, const kit::ArchiveValue& value)>& delegate,
    kit::Archivable& object);
// For each property the object's own class declares: its name and a setter for it.
void setPropertyValueWithPropertyNameDelegate(
    const std::function<void(const std::string& name,
                             const std::function<void(const kit::ArchiveValue&)>& setter)>& delegate,
    kit::Archivable& object);

}  // namespace AuxiliaryFunc
