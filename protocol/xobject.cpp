#include "protocol/xobject.h"

#include "protocol/decode_xobject.h"
#include "protocol/xobject_arena.h"

void Xobject::decodeWithData(XobjectCursor&) {}

std::shared_ptr<Xobject> Xobject::createXobjectWithType(uint8_t tag) {
    switch (tag) {
        case kTagInt: return std::make_shared<Xint>();
        case kTagString: return std::make_shared<Xstring>();
        case kTagBinaryData: return std::make_shared<XbinaryData>();
        case kTagDouble: return std::make_shared<Xdouble>();
        case kTagArray: return std::make_shared<Xarray>();
        case kTagMap: return std::make_shared<Xmap>();
        default: return nullptr;
    }
}

namespace {

template <class T>
std::shared_ptr<T> make(const XobjectCursor& cursor) {
    if (!cursor.arena) return std::make_shared<T>();
    return std::allocate_shared<T>(XobjectArenaAllocator<T>(cursor.arena));
}

}  // namespace

std::shared_ptr<Xobject> Xobject::createXobjectWithType(uint8_t tag, const XobjectCursor& cursor) {
    switch (tag) {
        case kTagInt: return make<Xint>(cursor);
        case kTagString: return make<Xstring>(cursor);
        case kTagBinaryData: return make<XbinaryData>(cursor);
        case kTagDouble: return make<Xdouble>(cursor);
        case kTagArray: return make<Xarray>(cursor);
        case kTagMap: return make<Xmap>(cursor);
        default: return nullptr;
    }
}

std::shared_ptr<Xobject> Xobject::getXobjectWithData(XobjectCursor& cursor) {
    if (cursor.offset >= cursor.data.size()) {
        cursor.failed = true;
        return nullptr;
    }
    // The tag is only looked at here: an unknown one stays unread for whoever reads next.
    std::shared_ptr<Xobject> object = createXobjectWithType(cursor.data[cursor.offset], cursor);
    if (!object) return nullptr;
    if (++cursor.values > XobjectCursor::kMaxValues) {
        cursor.failed = true;
        return nullptr;
    }
    object->decodeXobjectWithData(cursor);
    return object;
}

std::shared_ptr<Xmap> Xobject::getXmapWithData(XobjectCursor& cursor) {
    auto map = make<Xmap>(cursor);
    map->decodeXmapWithData(cursor);
    return map;
}

void Xobject::decodeXobjectWithData(XobjectCursor& cursor) {
    type = DecodeXobject::decodeByte(cursor);
    if (!cursor.failed) decodeWithData(cursor);
}

void Xint::decodeWithData(XobjectCursor& cursor) { value = DecodeXobject::decodeVarint(cursor); }

void Xstring::decodeWithData(XobjectCursor& cursor) {
    string = DecodeXobject::decodeVarString(cursor);
}

void XbinaryData::decodeWithData(XobjectCursor& cursor) {
    binaryData = DecodeXobject::decodeBinaryData(cursor);
}

void Xdouble::decodeWithData(XobjectCursor& cursor) {
    doubleValue = DecodeXobject::decodeXdouble(cursor);
}

void Xarray::decodeWithData(XobjectCursor& cursor) {
    elementArray = DecodeXobject::decodeArrayData(cursor, elementType);
}

void Xmap::decodeWithData(XobjectCursor& cursor) {
    const size_t location = cursor.offset;
    xkeyValuePairArray = DecodeXobject::decodeMapData(cursor);
    // Buffers are capped well below 4 GB by the entry points, so the casts are exact.
    dataRange.location = static_cast<uint32_t>(location);
    dataRange.length = static_cast<uint32_t>(cursor.offset - location);
}

void Xmap::decodeXmapWithData(XobjectCursor& cursor) {
    type = kTagMap;
    decodeWithData(cursor);
}

std::shared_ptr<Xobject> Xmap::valueForKey(uint8_t key) const {
    if (!xkeyValuePairArray) return nullptr;
    for (const XkeyValuePair& pair : *xkeyValuePairArray) {
        if (pair.key == key) return pair.xObject;
    }
    return nullptr;
}
