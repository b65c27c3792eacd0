// Feeds arbitrary bytes to the answer value decoder and to the answer pipeline.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/body_compression.h"
#include "protocol/decode_xobject.h"
#include "protocol/encrypt_algorithm.h"

namespace {

// Touches every node, so a tree with a bad pointer or range shows up under the sanitizers.
size_t walk(const std::shared_ptr<Xobject>& object, std::span<const uint8_t> buffer) {
    if (!object) return 0;
    size_t n = 1;
    if (auto s = xobject_cast<Xstring>(object); s && s->string) n += s->string->size();
    if (auto b = xobject_cast<XbinaryData>(object); b && b->binaryData) n += b->binaryData->size();
    if (auto a = xobject_cast<Xarray>(object); a && a->elementArray) {
        for (const auto& e : *a->elementArray) n += walk(e, buffer);
    }
    if (auto m = xobject_cast<Xmap>(object)) {
        if (m->dataRange.location + size_t{m->dataRange.length} > buffer.size()) __builtin_trap();
        if (m->xkeyValuePairArray) {
            for (const auto& p : *m->xkeyValuePairArray) n += walk(p.xObject, buffer);
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    walk(DecodeXobject::getXobjectWithData(bytes), bytes);
    walk(DecodeXobject::getXmapWithData(bytes), bytes);
    if (auto inflated = zlibInflate(bytes, size_t{1} << 20)) {
        walk(DecodeXobject::getXobjectWithData(*inflated), *inflated);
    }
    EncryptAlgorithm::decryptAlgorithm(bytes);
    return 0;
}
