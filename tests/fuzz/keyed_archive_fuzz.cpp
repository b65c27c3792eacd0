// Damaged archive and property-list bytes must read as nothing, never crash.
#include "kit/base/keyed_archive.h"
#include "kit/base/plist.h"

#include <cstddef>
#include <cstdint>

namespace {

// An archivable type registered under "Spot", so archives naming that class can be decoded into
// it; its children field lets one archive nest Spot objects inside Spot objects.
struct Spot : kit::Archivable {
    std::string name;
    std::optional<kit::Point> location;
    std::vector<std::shared_ptr<Spot>> children;
    std::string archiveClassName() const override { return "Spot"; }
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("name", name), kit::archived("location", location),
                kit::archived("children", children)};
    }
};

// Registration runs during static initialisation, and the entry point references the flag so the
// registration stays in use.
const bool kRegistered = kit::ArchiveClasses::add<Spot>("Spot");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kRegistered;
    std::span<const uint8_t> bytes(data, size);
    // Whatever reads back is written again, so damaged input reaches both the reader and the
    // writer; a failed read skips the write.
    if (auto v = kit::unarchiveData(bytes)) (void)kit::archiveData(*v);
    if (auto p = kit::parsePropertyList(bytes)) (void)kit::toXmlPropertyList(*p);
    return 0;
}
