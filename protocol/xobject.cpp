/*
 * Decodes tagged binary values into trees of shared objects and holds the text type that Xstring
 * values use. getXobjectWithData reads a tag and makes an empty value of that kind, in the
 * cursor's arena when one is set. The value then reads its own body through decodeWithData, while
 * DecodeXobject does the byte-level reads and advances the shared cursor. Maps record the byte
 * range of their body, and lookups return the first pair under a key. Strings decoded with an
 * arena borrow arena bytes; otherwise, and on every copy, XstringText owns its bytes.
 */
#include "protocol/xobject.h"

#include <cstring>

#include "protocol/decode_xobject.h"
#include "protocol/xobject_arena.h"

void XstringText::own(std::string_view text) {
    has_ = true;
    // An empty text is present but has no buffer, which keeps it distinct from an absent one.
    if (text.empty()) {
        owned_.reset();
        view_ = {};
        return;
    }
    // A fresh buffer is filled and the view is pointed at it, so the text no longer depends on the
    // caller's bytes.
    owned_.reset(new char[text.size()]);
    std::memcpy(owned_.get(), text.data(), text.size());
    view_ = std::string_view(owned_.get(), text.size());
}

XstringText& XstringText::operator=(const XstringText& other) {
    // Without this check, own would free the very buffer it is about to copy from.
    if (this == &other) return *this;
    if (other.has_) {
        // A copy always owns its bytes, even when the source borrows, so it can outlive the arena.
        own(*other);
    } else {
        owned_.reset();
        view_ = {};
        has_ = false;
    }
    return *this;
}

// No copy is made; the caller must keep the bytes alive for longer than the text.
XstringText XstringText::borrowing(std::string_view bytes) {
    XstringText text;
    text.view_ = bytes;
    text.has_ = true;
    return text;
}

// The base kind has no body, so its decode leaves the cursor where it was.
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
    // With an arena, the value and its shared-pointer bookkeeping both come from the arena's
    // allocator.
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
    // Running out of data fails the whole decode, unlike an unknown tag, which only yields null.
    if (cursor.offset >= cursor.data.size()) {
        cursor.failed = true;
        return nullptr;
    }
    // The tag is only looked at here: an unknown one stays unread for whoever reads next.
    std::shared_ptr<Xobject> object = createXobjectWithType(cursor.data[cursor.offset], cursor);
    if (!object) return nullptr;
    // Only values of known kinds count toward the limit; passing it fails the decode instead of
    // allocating further.
    if (++cursor.values > XobjectCursor::kMaxValues) {
        cursor.failed = true;
        return nullptr;
    }
    object->decodeXobjectWithData(cursor);
    return object;
}

std::shared_ptr<Xmap> Xobject::getXmapWithData(XobjectCursor& cursor) {
    // No tag byte is read here, since the map body starts at the cursor.
    auto map = make<Xmap>(cursor);
    map->decodeXmapWithData(cursor);
    return map;
}

void Xobject::decodeXobjectWithData(XobjectCursor& cursor) {
    type = DecodeXobject::decodeByte(cursor);
    // When the tag read fails, the body is skipped, so nothing past the end is read.
    if (!cursor.failed) decodeWithData(cursor);
}

void Xint::decodeWithData(XobjectCursor& cursor) { value = DecodeXobject::decodeVarint(cursor); }

void Xstring::decodeWithData(XobjectCursor& cursor) {
    const std::optional<std::string_view> bytes = DecodeXobject::decodeVarString(cursor);
    // Text that could not be read is stored as absent.
    if (!bytes) {
        string = std::nullopt;
    } else if (cursor.arena) {
        // Next to the value in the arena: the value's own use keeps the bytes.
        char* at = static_cast<char*>(cursor.arena->allocateUncounted(bytes->size(), 1));
        std::memcpy(at, bytes->data(), bytes->size());
        string = XstringText::borrowing(std::string_view(at, bytes->size()));
    } else {
        string = XstringText(*bytes);
    }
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
    // The range starts before the count, so it covers the whole body; PoiResult encodes exactly
    // these bytes.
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
        // This is a linear scan, so later pairs with the same key are never returned.
        if (pair.key == key) return pair.xObject;
    }
    return nullptr;
}
